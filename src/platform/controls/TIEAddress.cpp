#include "platform/controls/TIEAddress.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

TIEAddress::TIEAddress(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxCount(MaxTypedAddresses);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // The combo box would otherwise pick a matching entry, and report it as chosen, whenever the
    // edit field loses the focus; only Enter and the list confirm an address here.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, &QComboBox::activated, this, [this](int index) { Confirm(itemText(index)); });
}

void TIEAddress::SetCurrentAddress(const QString &Address)
{
    m_currentAddress = Address;
    if (!IsBeingEdited())
        setEditText(Address);
}

void TIEAddress::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ConfirmEditText();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TIEAddress::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Focus given from the keyboard or by a command selects the address, so typing replaces it.
    if (event->reason() != Qt::MouseFocusReason)
        lineEdit()->selectAll();
}

void TIEAddress::Confirm(const QString &Address)
{
    RememberTyped(Address);
    m_currentAddress = Address;
    setEditText(Address);
    lineEdit()->setModified(false);
    Q_EMIT UrlSelected(Address);
}

void TIEAddress::RememberTyped(const QString &Address)
{
    const QSignalBlocker quiet(this);
    const int known = findText(Address, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (known >= 0)
        removeItem(known);
    insertItem(0, style()->standardIcon(QStyle::SP_FileIcon), Address);
    setCurrentIndex(-1);
}

bool TIEAddress::IsBeingEdited() const
{
    return hasFocus() && lineEdit()->isModified();
}
