#include "support/ShellFixture.h"

#include "platform/browser/TEmbeddedWB.h"
#include "platform/controls/TGauge.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/controls/TStatusBar.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
constexpr int LoadTimeoutMs = 20000;
}

ShellFixture::ShellFixture()
    : m_profile(std::make_unique<BrowserProfile>()),
      m_main(std::make_unique<TFrmMain>(m_profile->Profile()))
{
    m_main->showMaximized();
    m_main->activateWindow();
    if (!QTest::qWaitForWindowActive(m_main.get()))
        qWarning("the main window did not become active");
    TFrmWeb *first = m_main->ActivePage();
    // A finished load leaves the page's last progress at -1.
    if (!first || !QTest::qWaitFor([first] { return first->Progress() == -1; }, LoadTimeoutMs))
        qWarning("the first blank page did not load");
}

ShellFixture::~ShellFixture()
{
    m_main.reset();
    m_profile.reset();
}

TPageTabStrip *ShellFixture::Tabs() const
{
    return m_main->findChild<TPageTabStrip *>(QStringLiteral("PageControl"));
}

TIEAddress *ShellFixture::AddressBox() const
{
    return m_main->findChild<TIEAddress *>(QStringLiteral("cobAddress"));
}

TGauge *ShellFixture::Gauge() const
{
    return m_main->findChild<TGauge *>(QStringLiteral("FGauge"));
}

TStatusBar *ShellFixture::StatusBar() const
{
    return m_main->findChild<TStatusBar *>(QStringLiteral("StatusBar"));
}

QAction *ShellFixture::Action(const char *name) const
{
    return m_main->findChild<QAction *>(QString::fromLatin1(name));
}

TFrmWeb *ShellFixture::PageOfTab(int index) const
{
    return static_cast<TFrmWeb *>(Tabs()->Page(index));
}

QUrl ShellFixture::WriteFile(const QString &name, const QByteArray &content) const
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("could not write a test page");
    return QUrl::fromLocalFile(path);
}

bool ShellFixture::WaitForLoad(TFrmWeb *page)
{
    QSignalSpy finished(page->WebBrowser(), &TEmbeddedWB::DocumentComplete);
    return finished.wait(LoadTimeoutMs);
}

bool ShellFixture::LoadAndWait(TFrmWeb *page, const QString &address)
{
    QSignalSpy finished(page->WebBrowser(), &TEmbeddedWB::DocumentComplete);
    page->NavigatePage(address, false);
    return finished.wait(LoadTimeoutMs);
}

QVariant ShellFixture::RunScript(TFrmWeb *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->WebBrowser()->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&done] { return done; }, LoadTimeoutMs))
        qWarning("a script in the page did not answer");
    return result;
}
