/*
 * Drives the real shell window against a loopback HTTP server to check what the history store
 * records and what the options dialog clears. init() replaces the server for every test after the
 * base fixture's own init. TypeAndEnter loads an address the way a person would. PagesOfToday
 * flushes the store before it reads back its first period. The options-dialog tests answer each
 * modal through ModalAnswers, one handler per expected dialog. They then check the dialog's
 * messages and either the store or the site data the page still holds.
 */
#include "platform/controls/TIEAddress.h"
#include "platform/history/THistoryStore.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/ShellTestCase.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>

using TestSupport::Dismiss;
using TestSupport::ModalAnswers;

// Pages of the real window record what they visit in the fixture's history store.
class TestHistoryRecording : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void loadedPagesAreRecordedWithTheirTitles();
    void failedLoadsAndBlankPagesAreNot();
    void optionsDialogClearsTheHistory_data();
    void optionsDialogClearsTheHistory();
    void optionsDialogClearsEverySiteData();

private:
    // Alt+D, the address typed into the box, then Enter; waits for the load.
    bool TypeAndEnter(const QString &Address);
    QList<History::Page> PagesOfToday(const QString &Host);
    TFrmWeb *Page() { return m_shell->Main().ActivePage(); }

    std::unique_ptr<LoopbackServer> m_server;
};

// The base init comes first. The server is made afresh for every test, so a route one test adds,
// such as /worker.js, does not carry into the next.
void TestHistoryRecording::init()
{
    ShellTestCase::init();
    m_server = std::make_unique<LoopbackServer>();
    m_server->AddRoute(QStringLiteral("/one"), "text/html; charset=utf-8",
                       "<title>第一页</title><p>one</p>");
    // Named only once loaded, as pages that set their title from a script are.
    m_server->AddRoute(QStringLiteral("/late"), "text/html; charset=utf-8",
                       "<p>late</p><script>addEventListener('load', () => setTimeout(() => "
                       "{ document.title = 'Named later'; }, 50));</script>");
}

// Keys go to the window handle, so they reach whatever has focus, as from a keyboard. If Alt+D did
// not move the focus into the address line, the typed address would land elsewhere, so the
// function stops there with false.
bool TestHistoryRecording::TypeAndEnter(const QString &Address)
{
    QWindow *window = m_shell->Main().windowHandle();
    QTest::keyClick(window, Qt::Key_D, Qt::AltModifier);
    if (!m_shell->AddressBox()->lineEdit()->hasFocus())
        return false;
    // Each character is sent through toLatin1, so the address has to be plain Latin-1 text, as the
    // loopback URLs are.
    for (const QChar c : Address)
        QTest::keyClick(window, c.toLatin1());
    QTest::keyClick(window, Qt::Key_Return);
    return ShellFixture::WaitForLoad(Page());
}

// Flush comes first so that visits still pending are in the store when it is read. Only the first
// period is read, and only when its caption is 今天. An empty store or any other first period gives
// an empty list, which the callers then see as a wrong count.
QList<History::Page> TestHistoryRecording::PagesOfToday(const QString &Host)
{
    THistoryStore &history = m_shell->History();
    history.Flush();
    const QList<History::Period> periods = history.Periods();
    if (periods.isEmpty() || periods.first().caption != QStringLiteral("今天"))
        return {};
    return history.Pages(periods.first(), Host);
}

// The test visits /one twice and /late once. The store must keep one row per address, /late first
// and /one second, and count the repeat visit in visitCount.
void TestHistoryRecording::loadedPagesAreRecordedWithTheirTitles()
{
    const QString one = m_server->Url(QStringLiteral("/one")).toString();
    const QString late = m_server->Url(QStringLiteral("/late")).toString();
    QVERIFY(TypeAndEnter(one));
    QVERIFY(ShellFixture::LoadAndWait(Page(), late));
    // The title of /late is set by script 50 ms after load. Waiting for it here, before the next
    // load, lets the later check show that the store took the title set after loading rather than
    // the empty one.
    QTRY_COMPARE(Page()->GetPageTitle(), QStringLiteral("Named later"));
    QVERIFY(TypeAndEnter(one));

    const QList<History::Page> pages = PagesOfToday(QStringLiteral("127.0.0.1"));
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0).url, late);
    QCOMPARE(pages.at(0).title, QStringLiteral("Named later"));
    QCOMPARE(pages.at(0).visitCount, 1);
    QCOMPARE(pages.at(1).url, one);
    QCOMPARE(pages.at(1).title, QStringLiteral("第一页"));
    QCOMPARE(pages.at(1).visitCount, 2);
}

void TestHistoryRecording::failedLoadsAndBlankPagesAreNot()
{
    // A port is taken from a listening server and then released, so the load of that address has
    // its connection refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/refused").arg(closed.serverPort());
    closed.close();
    QVERIFY(ShellFixture::LoadAndWait(Page(), refused));
    QVERIFY(ShellFixture::LoadAndWait(Page(), QStringLiteral("about:blank")));
    const QUrl file = m_shell->WriteFile(QStringLiteral("kept.html"), "<title>Kept</title>");
    QVERIFY(ShellFixture::LoadAndWait(Page(), file.toString()));

    m_shell->History().Flush();
    const QList<History::Period> periods = m_shell->History().Periods();
    QCOMPARE(periods.size(), 1);
    const QList<History::Site> sites = m_shell->History().Sites(periods.first());
    QCOMPARE(sites.size(), 1);
    // The file page is the only one recorded. Its site has an empty host, so its pages are read
    // back under an empty QString().
    QCOMPARE(sites.first().host, QString());
    QCOMPARE(PagesOfToday(QString()).size(), 1);
    QCOMPARE(PagesOfToday(QString()).first().title, QStringLiteral("Kept"));
}

void TestHistoryRecording::optionsDialogClearsTheHistory_data()
{
    // answer is the caption of the button clicked in the confirmation box; cleared is whether the
    // store should be empty afterwards.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("agreed") << QStringLiteral("删除") << true;
    QTest::newRow("cancelled") << QStringLiteral("取消") << false;
}

void TestHistoryRecording::optionsDialogClearsTheHistory()
{
    QFETCH(QString, answer);
    QFETCH(bool, cleared);
    QVERIFY(TypeAndEnter(m_server->Url(QStringLiteral("/one")).toString()));
    QCOMPARE(PagesOfToday(QStringLiteral("127.0.0.1")).size(), 1);
    QString told;
    QString asked;
    // There is one handler for each modal expected: first the options dialog, then the
    // confirmation box that its clear button raises.
    ModalAnswers modals(
        {[&told](QWidget *Modal) {
             auto *clear = Modal->findChild<QPushButton *>(QStringLiteral("clearHistory"));
             auto *label = Modal->findChild<QLabel *>(QStringLiteral("cleared"));
             auto *buttons = Modal->findChild<QDialogButtonBox *>();
             // The button text and the child lookups make sure this is the options dialog; any
             // other modal is dismissed.
             if (clear && label && buttons && clear->text() == QStringLiteral("清除历史记录(&H)")) {
                 // The click returns only after the confirmation box inside it has been answered.
                 // The label read next therefore already shows the outcome, and it stays empty
                 // when the answer was to cancel.
                 QTest::mouseClick(clear, Qt::LeftButton);
                 told = label->text();
                 // Cleared at once: cancelling the dialog does not bring it back.
                 QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
             } else {
                 Dismiss(Modal);
             }
         },
         [&asked, answer](QWidget *Modal) {
             if (auto *box = qobject_cast<QMessageBox *>(Modal))
                 asked = box->text();
             TestSupport::ClickButton(Modal, answer);
         }});
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("工具(&O)"), QStringLiteral("Internet选项")));
    QTRY_COMPARE(
        modals.Seen(),
        (QStringList{QStringLiteral("TInternetOptionsDialog"), QStringLiteral("QMessageBox")}));
    QCOMPARE(asked, QStringLiteral("确实要删除所有历史记录吗？删除后无法恢复。"));
    QCOMPARE(told, cleared ? QStringLiteral("历史记录已清除。") : QString());
    // Both the periods and a text search are checked, so the history must be gone from both views.
    QCOMPARE(m_shell->History().Periods().isEmpty(), cleared);
    QCOMPARE(m_shell->History().Search(QStringLiteral("one"), 10).isEmpty(), cleared);
}

// Starts a promise in the page; its answer is read with Answer().
static void Await(TFrmWeb *Page, const QString &Promise)
{
    // The script call returns at once with the trailing 0 instead of waiting for the promise, so
    // the result is parked in window.answer. It is reset first so that an older answer cannot pass
    // for this one, and a rejection is stored as its string so that it shows in the comparison.
    ShellFixture::RunScript(Page,
                            QStringLiteral("window.answer = undefined; (%1).then(r => "
                                           "{ window.answer = r; }, e => { "
                                           "window.answer = String(e); }); 0")
                                .arg(Promise));
}

static QString Answer(TFrmWeb *Page)
{
    return ShellFixture::RunScript(Page, QStringLiteral("window.answer")).toString();
}

void TestHistoryRecording::optionsDialogClearsEverySiteData()
{
    // What a site keeps of its own: a cookie, local storage, a database, a service worker.
    m_server->AddRoute(QStringLiteral("/worker.js"), "text/javascript", "self.onfetch = null;");
    // Resolves with 'kept' only after the service worker has registered, which comes after the
    // database opened, so all four kinds of data exist by then.
    const QString keep = QStringLiteral(R"(new Promise(done => {
        document.cookie = 'kept=1; max-age=3600';
        localStorage.setItem('kept', '1');
        const open = indexedDB.open('kept');
        open.onupgradeneeded = () => open.result.createObjectStore('things');
        open.onsuccess = () => { open.result.close();
            navigator.serviceWorker.register('/worker.js').then(() => done('kept')); };
    }))");
    // Gives four booleans joined by commas, in a fixed order: cookie, local storage, database,
    // worker.
    const QString kept = QStringLiteral(R"(Promise.all([indexedDB.databases(),
        navigator.serviceWorker.getRegistrations()]).then(([databases, workers]) =>
        [document.cookie.includes('kept'), localStorage.getItem('kept') !== null,
         databases.some(d => d.name === 'kept'), workers.length > 0].join()))");
    QVERIFY(TypeAndEnter(m_server->Url(QStringLiteral("/one")).toString()));
    Await(Page(), keep);
    QTRY_COMPARE(Answer(Page()), QStringLiteral("kept"));
    Await(Page(), kept);
    QTRY_COMPARE(Answer(Page()), QStringLiteral("true,true,true,true"));

    QString told;
    ModalAnswers modals(
        {[&told](QWidget *Modal) {
             auto *clear = Modal->findChild<QPushButton *>(QStringLiteral("clearCookies"));
             auto *cleared = Modal->findChild<QLabel *>(QStringLiteral("cleared"));
             if (clear && cleared) {
                 QTest::mouseClick(clear, Qt::LeftButton);
                 told = cleared->text();
             }
             Dismiss(Modal);
         },
         [](QWidget *Modal) { TestSupport::ClickButton(Modal, QStringLiteral("删除")); }});
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("工具(&O)"), QStringLiteral("Internet选项")));
    QTRY_COMPARE(
        modals.Seen(),
        (QStringList{QStringLiteral("TInternetOptionsDialog"), QStringLiteral("QMessageBox")}));
    // The label must say that part of the clearing waits for the next start; the restart below
    // checks that part.
    QVERIFY2(told.contains(QStringLiteral("下次启动")), qPrintable(told));

    // The next start finishes what the running engine held open.
    m_shell.reset();
    m_shell = std::make_unique<ShellFixture>();
    QVERIFY(TypeAndEnter(m_server->Url(QStringLiteral("/one")).toString()));
    Await(Page(), kept);
    QTRY_COMPARE(Answer(Page()), QStringLiteral("false,false,false,false"));
}

KORVANI_TEST_MAIN(TestHistoryRecording)
#include "tst_historyrecording.moc"
