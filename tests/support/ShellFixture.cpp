#include "support/ShellFixture.h"

#include "platform/controls/TGauge.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/controls/TStatusBar.h"
#include "support/PageEngineDoor.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QtTest>

namespace {
// How long a click in a page is given to show before it is taken as lost and made again.
constexpr int ClickEffectMs = 1000;

// Tests browse files and 127.0.0.1 only: any other network address is refused before the
// engine looks it up, so no test ever sends traffic off this machine.
class LoopbackOnly : public QWebEngineUrlRequestInterceptor
{
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const bool network = !url.isLocalFile() && !url.host().isEmpty();
        const bool loopback = url.host() == QLatin1String("127.0.0.1")
            || url.host() == QLatin1String("localhost") || url.host() == QLatin1String("::1");
        if (network && !loopback)
            info.block(true);
    }
};

// A fixture that is not ready fails the test that wanted it there and then, saying why, instead
// of leaving it to fail later for a reason that hides the cause.
bool Ready(bool Done, const char *Problem)
{
    if (!Done)
        QTest::qFail(Problem, __FILE__, __LINE__);
    return Done;
}
} // namespace

ShellFixture::ShellFixture(const QString &favoritesPath, TDesktopNotifications *notifications)
    : m_notifications(notifications),
      m_settings(m_files.filePath(QStringLiteral("internet.ini"))),
      m_favoritesPath(favoritesPath.isEmpty() ? m_files.filePath(QStringLiteral("Favorites"))
                                              : favoritesPath),
      m_history(std::make_unique<THistoryStore>(
          m_files.filePath(QStringLiteral("History/history.sqlite")), m_settings.HistoryDays())),
      m_loopbackOnly(std::make_unique<LoopbackOnly>()),
      m_profile(std::make_unique<BrowserProfile>())
{
    m_profile->Profile()->setUrlRequestInterceptor(m_loopbackOnly.get());
    m_main = std::make_unique<TFrmMain>(Services());
    m_windows = std::make_unique<TBrowserWindows>(*m_main, Services());
    m_main->showMaximized();
    m_main->activateWindow();
    if (!Ready(QTest::qWaitForWindowActive(m_main.get()), "the main window did not become active"))
        return;
    TFrmWeb *first = m_main->ActivePage();
    // A finished load leaves the page's last progress at -1.
    if (!Ready(first
                   && TestSupport::WaitUntil([first] { return first->Progress() == -1; },
                                             TestSupport::LoadTimeoutMs),
               "the first blank page did not load"))
        return;
    // The side bar's commands follow the first page.
    Ready(
        TestSupport::WaitUntil([this] { return m_main->IsComplete(); }, TestSupport::LoadTimeoutMs),
        "the main window was not completed after its first page");
}

TShellServices ShellFixture::Services()
{
    // What the window puts off comes at once or nearly: a test waits for what it checks alone.
    const TShellDelays delays{0, 0, 20, 0};
    return TShellServices{m_profile->Profile(),  &m_config,       &m_settings,
                          FavoritesPath(),       DesktopPath(),   m_history.get(),
                          OpenPagesRecordPath(), m_notifications, delays};
}

ShellFixture::~ShellFixture()
{
    m_windows.reset();
    m_main.reset();
    m_profile.reset();
    m_loopbackOnly.reset();
    m_history.reset();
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

void ShellFixture::TypeAddress(const QString &Address)
{
    AddressBox()->setFocus();
    AddressBox()->lineEdit()->selectAll();
    QTest::keyClicks(AddressBox(), Address);
}

bool ShellFixture::ChooseFromMenu(const QString &menuCaption, const QString &entry)
{
    QMenuBar *bar = m_main->menuBar();
    QMenu *menu = nullptr;
    for (QAction *item : bar->actions()) {
        if (item->menu() && item->text() == menuCaption)
            menu = item->menu();
    }
    if (!menu)
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!TestSupport::WaitUntil([menu] { return menu->isVisible(); }))
        return false;
    for (QAction *item : menu->actions()) {
        if (item->text() == entry) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            return true;
        }
    }
    return false;
}

bool ShellFixture::ClickInPage(TFrmWeb *page, const QPoint &point, const QString &done)
{
    QWindow *window = m_main->windowHandle();
    const QPoint inWindow = TPageEngineDoor::Browser(page)->mapTo(m_main.get(), point);
    // A click that did reach the document may show only after the script's answer: each is
    // given a moment before the next, or one link would be followed twice.
    return TestSupport::WaitUntil(
        [&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, inWindow);
            return TestSupport::WaitUntil([&] { return RunScript(page, done).toBool(); },
                                          ClickEffectMs);
        },
        TestSupport::LoadTimeoutMs);
}

QUrl ShellFixture::WriteFile(const QString &name, const QByteArray &content) const
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("could not write a test page");
    return QUrl::fromLocalFile(path);
}

TFrmWeb *ShellFixture::LoadTitled(const QString &title, const QByteArray &body)
{
    TFrmWeb *page = m_main->ActivePage();
    const QUrl url =
        WriteFile(QStringLiteral("page.html"), "<title>" + title.toUtf8() + "</title>" + body);
    Ready(LoadAndWait(page, url.toString()), "the page did not load");
    return page;
}

bool ShellFixture::WaitForLoad(TFrmWeb *page)
{
    QSignalSpy finished(page, &TFrmWeb::DocumentComplete);
    return finished.wait(TestSupport::LoadTimeoutMs);
}

bool ShellFixture::LoadAndWait(TFrmWeb *page, const QString &address)
{
    QSignalSpy finished(page, &TFrmWeb::DocumentComplete);
    page->NavigatePage(address, false);
    return finished.wait(TestSupport::LoadTimeoutMs);
}

QVariant ShellFixture::RunScript(TFrmWeb *page, const QString &script)
{
    QVariant result;
    bool done = false;
    TPageEngineDoor::Browser(page)->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    Ready(TestSupport::WaitUntil([&done] { return done; }, TestSupport::LoadTimeoutMs),
          "a script in the page did not answer");
    return result;
}
