/*
 * Asks the person about a site's feature requests, certificate errors and logins, and remembers
 * the feature and certificate answers per engine profile. TSiteQuestions hooks one page's signals.
 * Before each question it emits the page's DialogRequested and shows a modal box, then checks
 * through QPointer that it and the page still exist before acting on the answer. TSiteDecisions
 * lives as a child of the profile and keys answers by origin and feature, or by host, port, error
 * type and certificate chain, so later requests with the same key are answered without a question.
 */
#include "platform/browser/SiteQuestions.h"

#include "platform/browser/LoginDialog.h"
#include "platform/browser/TWebPage.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QPushButton>
#include <QSslCertificate>
#include <QTimer>
#include <QWebEngineProfile>

// Safe is both the default and the escape button, so Enter, Esc or closing the box all pick it.
// With Risky empty there is no way to return true.
bool ChoseRisky(QWidget *Parent, QMessageBox::Icon Icon, const QString &Title, const QString &Text,
                const QString &Safe, const QString &Risky)
{
    QMessageBox question(Icon, Title, Text, QMessageBox::NoButton, Parent);
    QPushButton *safe = question.addButton(Safe, QMessageBox::RejectRole);
    QPushButton *risky =
        Risky.isEmpty() ? nullptr : question.addButton(Risky, QMessageBox::AcceptRole);
    question.setDefaultButton(safe);
    question.setEscapeButton(safe);
    question.exec();
    return risky && question.clickedButton() == risky;
}

namespace {

QString SiteName(const QUrl &Url)
{
    // Addresses without a host, such as file or data addresses, are named by their whole display
    // form.
    return Url.host().isEmpty() ? Url.toDisplayString() : Url.host();
}

} // namespace

TSiteDecisions &TSiteDecisions::Of(QWebEngineProfile *Profile)
{
    // Only direct children are searched. The first call creates the object with the profile as
    // parent, so it lives as long as the profile and every page of that profile finds the same
    // one.
    auto *decisions = Profile->findChild<TSiteDecisions *>(QString(), Qt::FindDirectChildrenOnly);
    if (!decisions)
        decisions = new TSiteDecisions(Profile);
    return *decisions;
}

QString TSiteDecisions::Key(const QUrl &Origin, QWebEnginePage::Feature Feature)
{
    return Origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString()
        + QLatin1Char('#') + QString::number(int(Feature));
}

int TSiteDecisions::Permission(const QUrl &Origin, QWebEnginePage::Feature Feature) const
{
    const auto found = m_permissions.constFind(Key(Origin, Feature));
    return found == m_permissions.constEnd() ? -1 : int(*found);
}

void TSiteDecisions::SetPermission(const QUrl &Origin, QWebEnginePage::Feature Feature,
                                   bool Allowed)
{
    m_permissions.insert(Key(Origin, Feature), Allowed);
}

QByteArray TSiteDecisions::Key(const QWebEngineCertificateError &Error)
{
    const QUrl url = Error.url();
    QCryptographicHash chain(QCryptographicHash::Sha256);
    for (const QSslCertificate &certificate : Error.certificateChain())
        chain.addData(certificate.digest(QCryptographicHash::Sha256));
    // Example: example.com with no port and error type 5 gives example.com:443#5# followed by the
    // hex hash. The hash covers each certificate's SHA-256 digest in chain order, so a different
    // chain, or the same certificates in another order, gives a new key.
    return url.host().toUtf8() + ':' + QByteArray::number(url.port(443)) + '#'
        + QByteArray::number(int(Error.type())) + '#' + chain.result().toHex();
}

bool TSiteDecisions::Passes(const QWebEngineCertificateError &Error) const
{
    return m_passedErrors.contains(Key(Error));
}

void TSiteDecisions::Pass(const QWebEngineCertificateError &Error)
{
    m_passedErrors.insert(Key(Error));
}

TSiteQuestions::TSiteQuestions(TWebPage *Page) : QObject(Page), m_page(Page)
{
    connect(Page, &QWebEnginePage::featurePermissionRequested, this,
            &TSiteQuestions::AskPermission);
    connect(Page, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError &Error) { AskAboutCertificate(Error); });
    connect(Page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl &Url, QAuthenticator *Authenticator) {
                AskForLogin(SiteName(Url), Authenticator->realm(), Authenticator);
            });
    connect(Page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl &, QAuthenticator *Authenticator, const QString &ProxyHost) {
                AskForLogin(QStringLiteral("代理服务器 ") + ProxyHost, Authenticator->realm(),
                            Authenticator);
            });
    // A new load forgets the sent login, so its first login question is not shown as refused.
    connect(Page, &QWebEnginePage::loadFinished, this, [this] { m_loginSent.reset(); });
}

TSiteDecisions &TSiteQuestions::Decisions() const
{
    return TSiteDecisions::Of(m_page->profile());
}

QString TSiteQuestions::FeatureText(QWebEnginePage::Feature Feature)
{
    switch (Feature) {
    case QWebEnginePage::Geolocation:
        return QStringLiteral("获取您的位置");
    case QWebEnginePage::Notifications:
        return QStringLiteral("显示通知");
    case QWebEnginePage::MediaAudioCapture:
        return QStringLiteral("使用您的麦克风");
    case QWebEnginePage::MediaVideoCapture:
        return QStringLiteral("使用您的摄像头");
    case QWebEnginePage::MediaAudioVideoCapture:
        return QStringLiteral("使用您的摄像头和麦克风");
    case QWebEnginePage::DesktopVideoCapture:
    case QWebEnginePage::DesktopAudioVideoCapture:
        return QStringLiteral("共享您的屏幕");
    case QWebEnginePage::MouseLock:
        return QStringLiteral("隐藏并锁定鼠标指针");
    }
    return QString();
}

void TSiteQuestions::AskPermission(const QUrl &Origin, QWebEnginePage::Feature Feature)
{
    const int decided = Decisions().Permission(Origin, Feature);
    const QString feature = FeatureText(Feature);
    // Stored answers are applied silently. A feature FeatureText has no words for is denied
    // without a question, since decided is then -1 and not 1.
    if (decided >= 0 || feature.isEmpty()) {
        m_page->setFeaturePermission(Origin, Feature,
                                     decided == 1 ? QWebEnginePage::PermissionGrantedByUser
                                                  : QWebEnginePage::PermissionDeniedByUser);
        return;
    }
    Q_EMIT m_page->DialogRequested();
    // The modal box runs a nested event loop, in which this object or the page may be deleted.
    const QPointer<TSiteQuestions> self(this);
    const bool allowed =
        ChoseRisky(m_page->DialogParent(), QMessageBox::Question, QStringLiteral("网站请求权限"),
                   QStringLiteral("%1 想要%2。").arg(SiteName(Origin), feature),
                   QStringLiteral("拒绝"), QStringLiteral("允许"));
    if (!self || !m_page)
        return; // the page went while the person was asked
    // Only an answered question is stored, so a page that went away during the question leaves the
    // site still unasked.
    Decisions().SetPermission(Origin, Feature, allowed);
    m_page->setFeaturePermission(Origin, Feature,
                                 allowed ? QWebEnginePage::PermissionGrantedByUser
                                         : QWebEnginePage::PermissionDeniedByUser);
}

QString TSiteQuestions::CertificateText(QWebEngineCertificateError::Type Type)
{
    switch (Type) {
    case QWebEngineCertificateError::CertificateCommonNameInvalid:
    case QWebEngineCertificateError::CertificateNonUniqueName:
    case QWebEngineCertificateError::CertificateNameConstraintViolation:
        return QStringLiteral("证书上的名称与网站的地址不符。");
    case QWebEngineCertificateError::CertificateDateInvalid:
    case QWebEngineCertificateError::CertificateValidityTooLong:
        return QStringLiteral("证书已过期、尚未生效或有效期不合规定。");
    case QWebEngineCertificateError::CertificateAuthorityInvalid:
        return QStringLiteral("证书不是由受信任的证书颁发机构签发的（例如自签名证书）。");
    case QWebEngineCertificateError::CertificateRevoked:
        return QStringLiteral("证书已被吊销。");
    case QWebEngineCertificateError::CertificateWeakSignatureAlgorithm:
    case QWebEngineCertificateError::CertificateWeakKey:
    case QWebEngineCertificateError::CertificateSymantecLegacy:
    case QWebEngineCertificateError::SslObsoleteVersion:
        return QStringLiteral("证书或连接使用的加密方式已不安全。");
    default:
        return QStringLiteral("证书无效或无法验证。");
    }
}

void TSiteQuestions::AskAboutCertificate(QWebEngineCertificateError Error)
{
    const QString host = Error.url().host();
    // Only an overridable error is passed silently. Any other goes to the question, where the box
    // offers only the safe button, so it can only be rejected.
    if (Error.isOverridable() && Decisions().Passes(Error)) {
        Error.acceptCertificate();
        return;
    }
    // Asked after the engine's signal returns, so no nested event loop runs inside it.
    Error.defer();
    // Error is captured by value and the lambda is mutable because the answer is given through
    // that copy. With this as context, the call does not run if this object is gone before the
    // timer fires.
    QTimer::singleShot(0, this, [this, Error, host]() mutable {
        Q_EMIT m_page->DialogRequested();
        const QString text =
            QStringLiteral("无法确认 %1 的身份：%2\n\n"
                           "若继续前往，他人可能看到或篡改您与该网站之间传送的内容，"
                           "例如密码和付款信息。")
                .arg(host, CertificateText(Error.type()));
        const QPointer<TSiteQuestions> self(this);
        const bool proceed =
            ChoseRisky(m_page->DialogParent(), QMessageBox::Warning, QStringLiteral("此连接不安全"),
                       text, QStringLiteral("返回"),
                       Error.isOverridable() ? QStringLiteral("继续前往（不安全）") : QString());
        if (!self || !m_page)
            return;
        if (proceed) {
            // The pass is recorded before accepting, so the same host, port, error and chain are
            // accepted silently from then on in this profile.
            Decisions().Pass(Error);
            Error.acceptCertificate();
        } else {
            Error.rejectCertificate();
        }
    });
}

void TSiteQuestions::AskForLogin(const QString &Site, const QString &Realm,
                                 QAuthenticator *Authenticator)
{
    Q_EMIT m_page->DialogRequested();
    TLoginDialog dialog(Site, Realm, m_page->DialogParent());
    // The same site and realm asked again within one load means the site refused the login just
    // sent; the dialog says so and names the user name tried.
    if (m_loginSent && m_loginSent->site == Site && m_loginSent->realm == Realm)
        dialog.SayRefused(m_loginSent->userName);
    const QPointer<TSiteQuestions> self(this);
    // A dialog accepted after this object or the page went away falls to the refusal below.
    if (dialog.exec() == QDialog::Accepted && self && m_page) {
        Authenticator->setUser(dialog.UserName());
        Authenticator->setPassword(dialog.Password());
        m_loginSent = TLoginSent{Site, Realm, dialog.UserName()};
    } else {
        // A null authenticator tells the engine the login was refused.
        *Authenticator = QAuthenticator();
    }
}
