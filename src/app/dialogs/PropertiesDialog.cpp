/*
 * Shows a page's TPageFacts as a form of read-only, selectable fields. The helpers Protocol and
 * Size turn the address scheme and the byte count into display text.
 */
#include "app/dialogs/PropertiesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString Protocol(const QUrl &Address)
{
    // The scheme is lowered before comparing. Any scheme other than https, http and file is shown
    // as the bare lowercase scheme, and an address with no scheme gives an empty value.
    const QString scheme = Address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return QStringLiteral("超文本传输协议（HTTPS，加密连接）");
    if (scheme == QLatin1String("http"))
        return QStringLiteral("超文本传输协议（HTTP，未加密）");
    if (scheme == QLatin1String("file"))
        return QStringLiteral("本机文件");
    return scheme;
}

QString Size(qint64 Bytes)
{
    // A negative size means the engine did not say. Otherwise the count gets Chinese grouping, for
    // example 1234567 becomes "1,234,567 字节".
    if (Bytes < 0)
        return QStringLiteral("不详");
    return QStringLiteral("%1 字节").arg(QLocale(QLocale::Chinese).toString(Bytes));
}

} // namespace

TPropertiesDialog::TPropertiesDialog(const TPageFacts &Facts, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PropertiesDialog"));
    setWindowTitle(QStringLiteral("属性"));
    auto *form = new QFormLayout;
    const auto add = [this, form](const QString &Label, const QString &Value, const char *Name) {
        auto *field = new QLineEdit(Value, this);
        field->setObjectName(QString::fromLatin1(Name));
        field->setReadOnly(true);
        // Moving the cursor to 0 shows the start of a long value rather than its end.
        field->setCursorPosition(0);
        form->addRow(Label, field);
    };
    const QUrl address(Facts.address);
    add(QStringLiteral("标题："), Facts.title, "title");
    add(QStringLiteral("地址："), Facts.address, "address");
    add(QStringLiteral("协议："), Protocol(address), "protocol");
    add(QStringLiteral("安全："),
        address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("加密连接")
            : QStringLiteral("未加密"),
        "security");
    add(QStringLiteral("类型："), Facts.contentType, "type");
    add(QStringLiteral("大小："), Size(Facts.size), "size");
    add(QStringLiteral("修改日期："), Facts.lastModified, "modified");
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The width starts at 480 while the height follows the form's size hint.
    resize(480, sizeHint().height());
}
