/*
 * Tests the address box as a person uses it. Keys go to the main window's handle and pages come
 * from a loopback server whose four routes each answer with the title "page " plus their path.
 * Each test checks three things: the page's URL, the box's text, and the server's log of requests,
 * in order and without the favicon. init gives every test a fresh server. TypeAndEnter focuses the
 * box with Alt+D and waits for DocumentComplete, so a check that follows sees the finished load.
 */
#include "core/SearchServices.h"
#include "platform/controls/AddressSuggestionList.h"
#include "platform/controls/TIEAddress.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/shell/InternetSettings.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/PageEngineDoor.h"
#include "support/ShellTestCase.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

// The address box as a person uses it: keys typed into the real window with the box's list of
// suggestions open, pages from a loopback server.
class TestAddressBox : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void enterLoadsWhatWasTyped_data();
    void enterLoadsWhatWasTyped();
    void aSuggestionLoadsOnlyWhenChosen();
    void historyAndFavoritesAreSuggested();
    void escBringsBackThePagesAddress_data();
    void escBringsBackThePagesAddress();
    void aNewBlankPageTakesTheTypedAddress();
    void addressesWithoutASchemeReachTheNetwork_data();
    void addressesWithoutASchemeReachTheNetwork();
    void wordsGoToTheSearchChosenInTheOptions();
    void boxShowsTheActivePagesAddressOnly();
    void aLoadingAddressStaysInTheBox_data();
    void aLoadingAddressStaysInTheBox();
    void aPagesOwnNavigationShowsOnceItArrives();

private:
    // Keys go to the window, as the keyboard sends them, so an open suggestion list gets them
    // first.
    void Type(const QString &Text);
    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
    // Alt+D into the box, the text typed over what it shows, then Enter; waits for the load.
    bool TypeAndEnter(const QString &Text);
    // The text typed where the keyboard is, then Enter; waits for the load.
    bool TypeAndEnterHere(const QString &Text);
    // Addresses are built by appending a path to this, for example Base() + "/p/1".
    QString Base() const { return m_server->Url(QString()).toString(); }
    // Always the active page at the moment of the call; a test that opens or switches tabs keeps
    // its own pointer when it needs one fixed page.
    TFrmWeb *Page() { return m_shell->Main().ActivePage(); }
    // The server's requests but the engine's own for the site's icon.
    QStringList PagesAskedFor() const
    {
        // The log keeps the order of arrival, so comparing it checks both the order and how many
        // times a page was loaded.
        QStringList pages = m_server->Requests();
        pages.removeAll(QStringLiteral("/favicon.ico"));
        return pages;
    }

    // Replaced in each init, so the routes and the request log start empty for every test.
    std::unique_ptr<LoopbackServer> m_server;
};

void TestAddressBox::init()
{
    ShellTestCase::init();
    m_server = std::make_unique<LoopbackServer>();
    // The paths are chosen so that one is a prefix of another ("/p/1" of "/p/111", and "/p/6"
    // typed later of "/p/65"), which makes the suggestion list offer the longer address.
    for (const char *path : {"/", "/p/1", "/p/65", "/p/111"}) {
        m_server->AddRoute(QString::fromLatin1(path), "text/html",
                           QByteArray("<title>page ") + path + "</title>");
    }
}

void TestAddressBox::Type(const QString &Text)
{
    // One key click per character, each sent as its Latin-1 code.
    for (const QChar c : Text)
        QTest::keyClick(m_shell->Main().windowHandle(), c.toLatin1());
}

void TestAddressBox::Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
    QTest::keyClick(m_shell->Main().windowHandle(), Key, Modifiers);
}

bool TestAddressBox::TypeAndEnter(const QString &Text)
{
    // If Alt+D did not put focus in the box, the result is false before anything is typed, so no
    // keys reach the page.
    Press(Qt::Key_D, Qt::AltModifier);
    return m_shell->AddressBox()->lineEdit()->hasFocus() && TypeAndEnterHere(Text);
}

bool TestAddressBox::TypeAndEnterHere(const QString &Text)
{
    // The spy exists before the keys are sent, so a load that finishes quickly is still counted;
    // wait() returns false on timeout.
    QSignalSpy loaded(Page(), &TFrmWeb::DocumentComplete);
    Type(Text);
    Press(Qt::Key_Return);
    return loaded.wait(TestSupport::LoadTimeoutMs);
}

void TestAddressBox::enterLoadsWhatWasTyped_data()
{
    QTest::addColumn<QString>("visited");
    QTest::addColumn<QString>("typed");

    // In each row the typed address is a prefix of the one visited first, so Enter must load what
    // was typed and not the completion.
    QTest::newRow("root after a deeper page") << QStringLiteral("/p/65") << QStringLiteral("/");
    QTest::newRow("prefix of a longer page") << QStringLiteral("/p/111") << QStringLiteral("/p/1");
}

void TestAddressBox::enterLoadsWhatWasTyped()
{
    QFETCH(QString, visited);
    QFETCH(QString, typed);
    QVERIFY(TypeAndEnter(Base() + visited));
    QCOMPARE(Page()->GetPageUrl(), Base() + visited);

    QVERIFY(TypeAndEnter(Base() + typed));
    QCOMPARE(Page()->GetPageUrl(), Base() + typed);
    QCOMPARE(m_shell->AddressBox()->currentText(), Base() + typed);
    // Exactly two requests: the first visit and the typed address, with no request for the
    // suggested one.
    QCOMPARE(PagesAskedFor(), QStringList({visited, typed}));
}

void TestAddressBox::aSuggestionLoadsOnlyWhenChosen()
{
    QVERIFY(TypeAndEnter(Base() + QStringLiteral("/p/111")));
    QAbstractItemView *list = m_shell->AddressBox()->completer()->popup();

    Press(Qt::Key_D, Qt::AltModifier);
    Type(Base() + QStringLiteral("/p/1"));
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(m_shell->AddressBox()->currentText(), Base() + QStringLiteral("/p/1"));

    QSignalSpy loaded(Page(), &TFrmWeb::DocumentComplete);
    // Down highlights the first suggestion, /p/111, and Return loads it.
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QVERIFY(!list->isVisible());
    QCOMPARE(Page()->GetPageUrl(), Base() + QStringLiteral("/p/111"));
    // Chosen once, loaded once.
    QTRY_COMPARE(PagesAskedFor(),
                 QStringList({QStringLiteral("/p/111"), QStringLiteral("/p/111")}));
}

void TestAddressBox::historyAndFavoritesAreSuggested()
{
    QVERIFY(TypeAndEnter(Base() + QStringLiteral("/p/1")));
    QVERIFY(TypeAndEnter(Base() + QStringLiteral("/p/111")));
    // Written out before typing, so the two visits are in the history the suggestions are drawn
    // from.
    m_shell->History().Flush();
    const QString favorite = Base() + QStringLiteral("/p/65");
    // An empty result means the shortcut was not written.
    QVERIFY(
        !FavoritesFolder::AddShortcut(m_shell->FavoritesPath(), QStringLiteral("My page"), favorite)
             .isEmpty());
    QAbstractItemView *list = m_shell->AddressBox()->completer()->popup();
    // Each row reads as its source's mark, a space and its text, for example "收藏 My page" for the
    // favorite and "历史 page /p/1" for a history entry carrying the server's title.
    const auto rows = [list] {
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex item = list->model()->index(row, 0);
            shown.append(TAddressSuggestionList::SourceMark(AddressSuggestions::Source(
                             item.data(TAddressSuggestionList::SourceRole).toInt()))
                         + QLatin1Char(' ') + item.data(Qt::DisplayRole).toString());
        }
        return shown;
    };

    Press(Qt::Key_D, Qt::AltModifier);
    Type(QStringLiteral("page"));
    // The favorites are read when the first key comes, and join the list on show once read.
    QTRY_COMPARE(rows(),
                 (QStringList{QStringLiteral("收藏 My page"), QStringLiteral("历史 page /p/1"),
                              QStringLiteral("历史 page /p/111")}));
    QVERIFY(list->isVisible());
    QCOMPARE(m_shell->AddressBox()->currentText(), QStringLiteral("page"));

    QSignalSpy loaded(Page(), &TFrmWeb::DocumentComplete);
    // Row 0 is the favorite, so a click loads /p/65.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(Page()->GetPageUrl(), favorite);
    QCOMPARE(m_shell->AddressBox()->currentText(), favorite);
    // /p/65 appears once, after the two earlier visits.
    QTRY_COMPARE(
        PagesAskedFor(),
        (QStringList{QStringLiteral("/p/1"), QStringLiteral("/p/111"), QStringLiteral("/p/65")}));
}

void TestAddressBox::escBringsBackThePagesAddress_data()
{
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("typed") << false;
    QTest::newRow("a suggestion highlighted") << true;
}

void TestAddressBox::escBringsBackThePagesAddress()
{
    QFETCH(bool, highlighted);
    QVERIFY(TypeAndEnter(Base() + QStringLiteral("/p/65")));
    QVERIFY(TypeAndEnter(Base() + QStringLiteral("/p/1")));
    QAbstractItemView *list = m_shell->AddressBox()->completer()->popup();
    Press(Qt::Key_D, Qt::AltModifier);
    // Of the visited pages, only /p/65 starts with "/p/6", so the list offers just that one.
    Type(Base() + QStringLiteral("/p/6"));
    QTRY_VERIFY(list->isVisible());
    if (highlighted) {
        Press(Qt::Key_Down);
        QCOMPARE(m_shell->AddressBox()->currentText(), Base() + QStringLiteral("/p/65"));
        // The page telling its address again leaves what is in the box alone.
        m_shell->AddressBox()->SetCurrentAddress(Base() + QStringLiteral("/p/1"));
        QCOMPARE(m_shell->AddressBox()->currentText(), Base() + QStringLiteral("/p/65"));
    }
    // In both rows Escape puts back the active page's /p/1, closes the list and leaves the
    // keyboard in the box.
    Press(Qt::Key_Escape);
    QCOMPARE(m_shell->AddressBox()->currentText(), Base() + QStringLiteral("/p/1"));
    QVERIFY(!list->isVisible());
    QVERIFY(m_shell->AddressBox()->lineEdit()->hasFocus());
}

void TestAddressBox::aNewBlankPageTakesTheTypedAddress()
{
    // Ctrl+N opens a second tab and puts the keyboard in the box.
    Press(Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(m_shell->Main().PageTabCount(), 2);
    QVERIFY(m_shell->AddressBox()->lineEdit()->hasFocus());
    TFrmWeb *blank = Page();
    QVERIFY(ShellFixture::WaitForLoad(blank));
    // What is typed replaces the blank page's address rather than joining it.
    QVERIFY(TypeAndEnterHere(QStringLiteral("127.0.0.1:%1/p/1").arg(m_server->serverPort())));
    QCOMPARE(blank->GetPageUrl(), Base() + QStringLiteral("/p/1"));
}

void TestAddressBox::addressesWithoutASchemeReachTheNetwork_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("IPv4 with port") << QStringLiteral("127.0.0.1");
    QTest::newRow("localhost with port") << QStringLiteral("localhost");
}

void TestAddressBox::addressesWithoutASchemeReachTheNetwork()
{
    QFETCH(QString, host);
    const QString typed =
        host + QLatin1Char(':') + QString::number(m_server->serverPort()) + QStringLiteral("/p/65");
    QVERIFY(TypeAndEnter(typed));
    QCOMPARE(Page()->GetPageUrl(), QStringLiteral("http://") + typed);
    QCOMPARE(PagesAskedFor(), QStringList{QStringLiteral("/p/65")});
    QCOMPARE(Page()->GetPageTitle(), QStringLiteral("page /p/65"));
}

void TestAddressBox::wordsGoToTheSearchChosenInTheOptions()
{
    // Until the person chooses, words go to the default service.
    QCOMPARE(m_shell->Settings().SearchAddress(), SearchServices::Default().address);

    // The words "hello world" reach the server with the space written as %20.
    m_server->AddRoute(QStringLiteral("/find?q=hello%20world"), "text/html",
                       "<title>found</title>");
    const QString own = Base() + QStringLiteral("/find?q=%s");
    QString offered;
    // Answers each modal that opens; a dialog without the expected widgets is dismissed, so the
    // test does not hang on it.
    TestSupport::ModalAnswers modals({[&](QWidget *Modal) {
        auto *service = Modal->findChild<QComboBox *>(QStringLiteral("searchService"));
        auto *address = Modal->findChild<QLineEdit *>(QStringLiteral("searchAddress"));
        auto *buttons = Modal->findChild<QDialogButtonBox *>();
        if (!service || !address || !buttons)
            return TestSupport::Dismiss(Modal);
        offered = service->currentText();
        // "自定义", the last choice, takes an address of the person's own.
        QTest::keyClick(service, Qt::Key_End);
        address->selectAll();
        QTest::keyClicks(address, own);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }});
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("工具(&O)"), QStringLiteral("Internet选项")));
    // Exactly one modal was opened, and it was the options dialog.
    QTRY_COMPARE(modals.Seen(), QStringList{QStringLiteral("TInternetOptionsDialog")});
    QCOMPARE(offered, SearchServices::Default().name);
    QCOMPARE(m_shell->Settings().SearchAddress(), own);

    // A window manager gives the window its focus back when the dialog goes; offscreen, the
    // window is brought back to the front as a person would click it.
    m_shell->Main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->Main()));
    QVERIFY(TypeAndEnter(QStringLiteral("hello world")));
    QCOMPARE(Page()->GetPageTitle(), QStringLiteral("found"));
    QCOMPARE(PagesAskedFor(), QStringList{QStringLiteral("/find?q=hello%20world")});
}

void TestAddressBox::boxShowsTheActivePagesAddressOnly()
{
    QVERIFY(TypeAndEnter(Base() + QStringLiteral("/p/65")));
    QSignalSpy loaded(Page(), &TFrmWeb::DocumentComplete);

    // A link to a host without a dot in its name.
    const QString local = QStringLiteral("http://localhost:%1/p/1").arg(m_server->serverPort());
    ShellFixture::RunScript(Page(), QStringLiteral("location.href = '%1'").arg(local));
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(m_shell->AddressBox()->currentText(), local);

    // Home, a blank page until one is set.
    Press(Qt::Key_Home, Qt::AltModifier);
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(Page()->GetPageUrl(), QStringLiteral("about:blank"));
    QCOMPARE(m_shell->AddressBox()->currentText(), QStringLiteral("about:blank"));

    // Closing every page leaves an empty box, Back disabled and the window's plain title.
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("关闭所有")));
    QTRY_COMPARE(m_shell->Main().PageTabCount(), 0);
    QCOMPARE(m_shell->AddressBox()->currentText(), QString());
    QVERIFY(!m_shell->Action("Ac_Back")->isEnabled());
    QCOMPARE(m_shell->Main().windowTitle(), QStringLiteral("Korvani2007"));
}

void TestAddressBox::aLoadingAddressStaysInTheBox_data()
{
    QTest::addColumn<bool>("fromAPage");
    QTest::newRow("a new blank page") << false;
    QTest::newRow("a page shown") << true;
}

void TestAddressBox::aLoadingAddressStaysInTheBox()
{
    QFETCH(bool, fromAPage);
    // A route whose answer the server holds back, so the load stays under way while the box is
    // checked.
    m_server->AddRoute(QStringLiteral("/slow"), "text/html", "<title>Slow</title>", 1500);
    if (fromAPage)
        QVERIFY(TypeAndEnter(Base() + QStringLiteral("/p/65")));
    else
        Press(Qt::Key_T, Qt::ControlModifier);
    TFrmWeb *page = Page();
    // Waiting until the page is idle makes the spies below see only the navigation to /slow.
    QTRY_VERIFY(page->HasDocument() && !TPageEngineDoor::Browser(page)->IsLoading());
    QSignalSpy asked(TPageEngineDoor::Browser(page), &TEmbeddedWB::BeforeNavigate2);
    QSignalSpy loaded(page, &TFrmWeb::DocumentComplete);
    const QString slow = Base() + QStringLiteral("/slow");
    Press(Qt::Key_D, Qt::AltModifier);
    Type(slow);
    Press(Qt::Key_Return);
    // The engine has asked the page to go and the page has told the window, while the server
    // still holds the answer back.
    QTRY_VERIFY(!asked.isEmpty() && m_server->Requests().contains(QStringLiteral("/slow"))
                && TPageEngineDoor::Browser(page)->IsLoading());
    QVERIFY(loaded.isEmpty());
    QCOMPARE(m_shell->AddressBox()->currentText(), slow);
    // Another tab and back again: the box takes the page's address from it.
    Press(Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(Page() != page);
    // Ctrl+Shift+Tab returns to the previous tab, the one still loading.
    Press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(Page() == page);
    QCOMPARE(m_shell->AddressBox()->currentText(), slow);
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(page->GetPageUrl(), slow);
    QCOMPARE(m_shell->AddressBox()->currentText(), slow);
}

void TestAddressBox::aPagesOwnNavigationShowsOnceItArrives()
{
    // Or a page could show another site's address over content of its own while that loads.
    m_server->AddRoute(QStringLiteral("/slow"), "text/html", "<title>Slow</title>", 1500);
    QVERIFY(TypeAndEnter(Base() + QStringLiteral("/p/65")));
    QSignalSpy loaded(Page(), &TFrmWeb::DocumentComplete);
    const QString slow = Base() + QStringLiteral("/slow");
    // The navigation here comes from the page's script, not from the box, unlike in the test
    // above.
    ShellFixture::RunScript(Page(), QStringLiteral("location.href = '%1'").arg(slow));
    QTRY_VERIFY(m_server->Requests().contains(QStringLiteral("/slow")));
    QVERIFY(loaded.isEmpty());
    // While the script's load is under way, the box still shows the old address.
    QCOMPARE(m_shell->AddressBox()->currentText(), Base() + QStringLiteral("/p/65"));
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    // Only when the load is complete does the box show /slow.
    QCOMPARE(m_shell->AddressBox()->currentText(), slow);
}

KORVANI_TEST_MAIN(TestAddressBox)
#include "tst_addressbox.moc"
