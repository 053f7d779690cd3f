#pragma once

#include <QHash>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>

#include <optional>

class QAuthenticator;
class QWebEngineProfile;
class TWebPage;

// Asks with a safe answer, the default and Esc's, and where Risky is given a risky one; true
// when the person chose the risky one.
bool ChoseRisky(QWidget *Parent, QMessageBox::Icon Icon, const QString &Title, const QString &Text,
                const QString &Safe, const QString &Risky);

// What the person decided about sites during this run: the features each site may use and the
// certificate errors they chose to pass. Nothing of it is kept after the program
// ends. One per engine profile, shared by its pages.
class TSiteDecisions : public QObject
{
    Q_OBJECT

public:
    static TSiteDecisions &Of(QWebEngineProfile *Profile);

    // -1 not asked yet, 0 denied, 1 allowed.
    int Permission(const QUrl &Origin, QWebEnginePage::Feature Feature) const;
    void SetPermission(const QUrl &Origin, QWebEnginePage::Feature Feature, bool Allowed);
    // A passed error holds only for the same host, port, error and certificate chain: another
    // certificate for the site (an attacker's, say) is asked about again.
    bool Passes(const QWebEngineCertificateError &Error) const;
    void Pass(const QWebEngineCertificateError &Error);

private:
    using QObject::QObject;
    static QString Key(const QUrl &Origin, QWebEnginePage::Feature Feature);
    static QByteArray Key(const QWebEngineCertificateError &Error);

    QHash<QString, bool> m_permissions;
    QSet<QByteArray> m_passedErrors;
};

// The questions a site puts to the person through a page: may it use a feature (location,
// notifications, camera, microphone, the screen), may the page go on past a certificate error,
// and a user name and password for the site or a proxy. Each question names the site, and
// nothing is allowed without an answer.
class TSiteQuestions : public QObject
{
    Q_OBJECT

public:
    explicit TSiteQuestions(TWebPage *Page);

    // How a feature is named in the question; empty for one that is never granted.
    static QString FeatureText(QWebEnginePage::Feature Feature);
    // The certificate error in words.
    static QString CertificateText(QWebEngineCertificateError::Type Type);

private:
    void AskPermission(const QUrl &Origin, QWebEnginePage::Feature Feature);
    void AskAboutCertificate(QWebEngineCertificateError Error);
    void AskForLogin(const QString &Site, const QString &Realm, QAuthenticator *Authenticator);
    TSiteDecisions &Decisions() const;

    QPointer<TWebPage> m_page;
    // The login sent during the present load: asked again for the same, the site refused it.
    struct TLoginSent
    {
        QString site;
        QString realm;
        QString userName;
    };
    std::optional<TLoginSent> m_loginSent;
};
