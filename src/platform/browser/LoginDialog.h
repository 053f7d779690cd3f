#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// Asks for the user name and password that a site or a proxy requires. The password is only
// handed to the engine: it is never shown, logged or kept.
class TLoginDialog : public QDialog
{
    Q_OBJECT

public:
    TLoginDialog(const QString &Site, const QString &Realm, QWidget *parent);

    QString UserName() const;
    QString Password() const;
    // Asking again after the site refused the login sent as UserName.
    void SayRefused(const QString &UserName);

private:
    QLineEdit *m_userName;
    QLineEdit *m_password;
    QLabel *m_refused = nullptr;
};
