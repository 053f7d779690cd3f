/*
 * Builds the login form: a message naming the site and its realm, a hidden refusal line, a user
 * name field, a masked password field, and Login and Cancel buttons tied to accept and reject.
 * Callers read UserName and Password after accept; SayRefused prepares the same dialog for another
 * try.
 */
#include "platform/browser/LoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLoginDialog::TLoginDialog(const QString &Site, const QString &Realm, QWidget *parent)
    : QDialog(parent), m_userName(new QLineEdit(this)), m_password(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("需要登录"));
    m_userName->setObjectName(QStringLiteral("userName"));
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);

    // Site and Realm are escaped because the label is rich text, and the realm is the site's own
    // wording.
    QString text = QStringLiteral("%1 要求提供用户名和密码。").arg(Site.toHtmlEscaped());
    if (!Realm.isEmpty())
        text += QStringLiteral("<br>该网站说：“%1”").arg(Realm.toHtmlEscaped());
    auto *explanation = new QLabel(text, this);
    explanation->setTextFormat(Qt::RichText);
    explanation->setWordWrap(true);
    // Wide enough that a site's name and its words are read in a few lines, not a column.
    explanation->setMinimumWidth(explanation->fontMetrics().averageCharWidth() * 48);
    m_refused = new QLabel(QStringLiteral("用户名或密码不正确，请重新输入。"), this);
    m_refused->setObjectName(QStringLiteral("refused"));
    m_refused->setWordWrap(true);
    // Hidden until SayRefused shows it.
    m_refused->hide();

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("用户名(&U)："), m_userName);
    fields->addRow(QStringLiteral("密码(&P)："), m_password);

    auto *buttons = new QDialogButtonBox(this);
    // As the default button, Login takes Enter from either field.
    buttons->addButton(QStringLiteral("登录"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(m_refused);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

QString TLoginDialog::UserName() const
{
    return m_userName->text();
}

QString TLoginDialog::Password() const
{
    return m_password->text();
}

void TLoginDialog::SayRefused(const QString &UserName)
{
    m_refused->show();
    m_userName->setText(UserName);
    // The user name is filled back in, and focus goes to the password so that only it has to be
    // typed again.
    m_password->setFocus();
}
