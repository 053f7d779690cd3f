#include "platform/browser/TWebPage.h"

#include "platform/browser/ConnectedState.h"
#include "platform/browser/SiteQuestions.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

namespace {
// The engine asks before a page with a beforeunload handler is left through a confirmation
// with this text of its own.
bool IsLeaveQuestion(const QString &msg)
{
    return msg
        == QCoreApplication::translate(
               "QWebEnginePage",
               "Are you sure you want to leave this page? Changes that you made may not be saved.");
}
} // namespace

TWebPage::TWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
    new TSiteQuestions(this);
}

bool TWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    // Frames are reported like the top-level document.
    Q_EMIT NavigationRequested(url);
    if (!isMainFrame)
        return true;
    // Clicked twice, the button is still the button.
    if (!m_goOnline.isEmpty() && url == m_goOnline) {
        GoOnline();
        return false;
    }
    return ConnectedState::Instance().Allows(url) || RefuseOffline(url);
}

bool TWebPage::RefuseOffline(const QUrl &Url)
{
    m_refusedOffline = Url;
    const quint64 secret[2] = {QRandomGenerator::system()->generate64(),
                               QRandomGenerator::system()->generate64()};
    // A name that never resolves: were the button ever let through, it would lead nowhere.
    m_goOnline =
        QUrl(QStringLiteral("https://go-online.invalid/")
             + QString::fromLatin1(
                 QByteArray(reinterpret_cast<const char *>(secret), sizeof secret).toHex()));
    Q_EMIT RefusedOffline(Url, m_goOnline);
    return false;
}

void TWebPage::GoOnline()
{
    ConnectedState::Instance().SetOffline(false);
    // Once the engine is done with the button's own navigation.
    QTimer::singleShot(0, this, [this, url = m_refusedOffline] { load(url); });
}

void TWebPage::PersonNavigates()
{
    m_dialogs.Allow();
    m_downloads = {};
}

QWidget *TWebPage::DialogParent() const
{
    return qobject_cast<QWidget *>(parent());
}

void TWebPage::javaScriptAlert(const QUrl &, const QString &msg)
{
    Q_EMIT DialogRequested();
    m_dialogs.Alert(DialogParent(), msg);
}

bool TWebPage::javaScriptConfirm(const QUrl &, const QString &msg)
{
    Q_EMIT DialogRequested();
    if (IsLeaveQuestion(msg))
        return AskToLeave();
    return m_dialogs.Confirm(DialogParent(), msg);
}

bool TWebPage::javaScriptPrompt(const QUrl &, const QString &msg, const QString &defaultValue,
                                QString *result)
{
    Q_EMIT DialogRequested();
    return m_dialogs.Prompt(DialogParent(), msg, defaultValue, result);
}

bool TWebPage::AskToLeave()
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("离开此网页？"),
                         QStringLiteral("您在此网页上所做的更改可能不会保存。"),
                         QMessageBox::NoButton, DialogParent());
    QPushButton *leave = question.addButton(QStringLiteral("离开"), QMessageBox::AcceptRole);
    question.addButton(QStringLiteral("留下"), QMessageBox::RejectRole);
    m_askingToLeave = true;
    question.exec();
    m_askingToLeave = false;
    const bool left = question.clickedButton() == leave;
    if (!left)
        Q_EMIT LeaveRefused();
    return left;
}
