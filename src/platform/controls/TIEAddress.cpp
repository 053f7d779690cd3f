#include "platform/controls/TIEAddress.h"

#include "platform/controls/AddressSuggestionList.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>

TIEAddress::TIEAddress(QWidget *parent)
    : QComboBox(parent), m_suggestionList(new TAddressSuggestionList(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxCount(MaxTypedAddresses);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // The combo box would otherwise pick a matching entry, and report it as chosen, whenever the
    // edit field loses the focus; only Enter and the list confirm an address here.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    // Suggestions are offered in a list and taken only when chosen: an inline completion would
    // change what Enter loads behind the typist's back. The list is given to the edit field
    // alone: the combo box would look each chosen row up among its own.
    lineEdit()->setCompleter(m_suggestionList);
    m_suggestionList->setWidget(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TIEAddress::Suggest);
    connect(m_suggestionList, qOverload<const QString &>(&QCompleter::activated), this,
            &TIEAddress::Choose);
    // A highlighted row's address is still the person's edit, which the page must not
    // overwrite and Esc undoes; the list puts it in as if nobody had typed it.
    connect(m_suggestionList, qOverload<const QString &>(&QCompleter::highlighted), this,
            [this] { m_edited = true; });
    connect(this, &QComboBox::activated, this, [this](int index) { Confirm(itemText(index)); });
}

void TIEAddress::RefreshSuggestions()
{
    if (IsBeingEdited())
        Suggest(currentText());
}

void TIEAddress::Suggest(const QString &Text)
{
    m_edited = true;
    QList<AddressSuggestions::Suggestion> candidates = TypedAddresses();
    const QStringList words = AddressSuggestions::Words(Text);
    if (m_suggestionHandler && !words.isEmpty())
        candidates += m_suggestionHandler(words);
    m_suggestionList->SetSuggestions(AddressSuggestions::Rank(
        Text, candidates, QDateTime::currentDateTimeUtc(), MaxSuggestions));
    m_suggestionList->complete();
}

QList<AddressSuggestions::Suggestion> TIEAddress::TypedAddresses() const
{
    QList<AddressSuggestions::Suggestion> typed;
    for (int i = 0; i < count(); ++i)
        typed.append({AddressSuggestions::Source::Typed, QString(), itemText(i), 0, QDateTime()});
    return typed;
}

void TIEAddress::Choose(const QString &Address)
{
    // Enter on a row reaches the box right after the list reports it; a click does not.
    m_chosen = Address;
    QTimer::singleShot(0, this, [this] {
        if (const QString chosen = m_chosen; !chosen.isEmpty())
            Confirm(chosen);
    });
}

void TIEAddress::SetCurrentAddress(const QString &Address)
{
    m_currentAddress = Address;
    if (IsBeingEdited())
        return;
    setEditText(Address);
    // Shown selected while the keyboard is here, so that typing replaces it.
    if (hasFocus())
        lineEdit()->selectAll();
}

void TIEAddress::SetLabel(QLabel *Label)
{
    Label->setBuddy(this);
    Label->installEventFilter(this);
}

bool TIEAddress::eventFilter(QObject *watched, QEvent *event)
{
    // The label's key selects the whole address even when the box has the focus already, so
    // what is typed next replaces it.
    if (event->type() == QEvent::Shortcut && qobject_cast<QLabel *>(watched))
        lineEdit()->selectAll();
    return QComboBox::eventFilter(watched, event);
}

bool TIEAddress::event(QEvent *event)
{
    // Esc undoes an edit here; with nothing edited it stays the window's stop key.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && IsEdited()) {
        event->accept();
        return true;
    }
    return QComboBox::event(event);
}

void TIEAddress::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The edit field already holds a suggestion picked with the arrow keys; closing the list
        // first keeps the completer from confirming it a second time.
        m_suggestionList->popup()->hide();
        ConfirmEditText();
        event->accept();
        return;
    case Qt::Key_Escape:
        if (IsEdited()) {
            RevertEdit();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void TIEAddress::RevertEdit()
{
    m_suggestionList->popup()->hide();
    setEditText(m_currentAddress);
    m_edited = false;
    lineEdit()->selectAll();
}

void TIEAddress::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Focus given from the keyboard or by a command selects the address, so typing replaces it.
    // Focus coming back from the suggestion list or another window keeps what is being typed.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        break;
    default:
        lineEdit()->selectAll();
    }
}

void TIEAddress::Confirm(const QString &Address)
{
    m_chosen.clear();
    RememberTyped(Address);
    m_currentAddress = Address;
    setEditText(Address);
    m_edited = false;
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
    return hasFocus() && IsEdited();
}

bool TIEAddress::IsEdited() const
{
    return m_edited && currentText() != m_currentAddress;
}
