/*
 * Tests the find bar and the highlight command on a page written by the fixture. LoadWords loads
 * WordsPage into the active page, and OpenFindBar triggers the search action. RunIsolated reads
 * page state through the page's own script channel and waits for each answer. The highlight tests
 * answer the input prompt with AnswerPrompt and count the wrapper spans found by HighlightSpans.
 * WordsPage shows Apple and APPLE as visible text, while apple appears only in its script and in
 * an attribute.
 */
#include "app/commands/FindCommands.h"
#include "app/dialogs/FindBar.h"
#include "page/PageContent.h"
#include "platform/controls/TPageTabStrip.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/PageEngineDoor.h"
#include "support/ShellTestCase.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QToolBar>

using TestSupport::Dismiss;
using TestSupport::ModalAnswer;
using TestSupport::ModalAnswers;

namespace {

// The selector matches the exact inline style that the highlight wrappers carry, so the length of
// its result counts the highlighted pieces.
const auto HighlightSpans =
    QStringLiteral("document.querySelectorAll("
                   "'span[style=\"background-color: Lime; font-weight: bolder;\"]')");

// A page that holds the word in three cases, with a script and an attribute that hold it too,
// and enough height after the first words that the last one lies out of view.
const QByteArray WordsPage = "<title>Words</title><body>"
                             "<p id='first'>An Apple a day</p>"
                             "<a id='link' title='apple tree' href='#'>link</a>"
                             "<script id='code'>var apple = 'APPLE';</script>"
                             "<div style='height: 4000px'></div>"
                             "<p>keeps the doctor away, says the APPLE grower</p></body>";

// Runs a script apart from the page's own, so that it answers also with page scripts off.
QVariant RunIsolated(TFrmWeb *page, const QString &script)
{
    // Waits at most LoadTimeoutMs for the callback to set done. If it times out, it warns and
    // returns an empty QVariant, which reads as 0 or an empty string, so the comparisons that
    // follow fail instead of hanging.
    QVariant result;
    bool done = false;
    page->Content().RunOwnScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!TestSupport::WaitUntil([&] { return done; }, TestSupport::LoadTimeoutMs))
        qWarning("the script gave no answer");
    return result;
}

// Returns the toolbar widget of the first action whose text matches the caption, or null when
// there is none.
QWidget *ButtonOf(QToolBar *bar, const QString &caption)
{
    for (QAction *action : bar->actions()) {
        if (action->text() == caption)
            return bar->widgetForAction(action);
    }
    return nullptr;
}

// Answers the highlight prompt with Text, noting the prompt's caption and line.
ModalAnswer AnswerPrompt(const QString &Text, QStringList *seen)
{
    // Any modal other than a QInputDialog is dismissed. The prompt's title, label and starting
    // value are recorded before typing. Text is typed into the first line edit and the dialog is
    // accepted, so an empty Text accepts an empty value.
    return [Text, seen](QWidget *Modal) {
        auto *dialog = qobject_cast<QInputDialog *>(Modal);
        if (!dialog) {
            Dismiss(Modal);
            return;
        }
        *seen << dialog->windowTitle() << dialog->labelText() << dialog->textValue();
        if (auto *field = dialog->findChild<QLineEdit *>())
            QTest::keyClicks(field, Text);
        dialog->accept();
    };
}

} // namespace

// Finding text in the page in front with the find bar, and highlighting a text in it.
class TestFindCommands : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void findCountsAndStepsThroughMatches();
    void findCounts_data();
    void findCounts();
    void findFollowsThePageInFront();
    void closingTheBarKeepsTheSearchedPageInFront_data();
    void closingTheBarKeepsTheSearchedPageInFront();
    void highlightWrapsEveryOccurrenceInText_data();
    void highlightWrapsEveryOccurrenceInText();
    void highlightCancelledOrEmptyChangesNothing_data();
    void highlightCancelledOrEmptyChangesNothing();
    void highlightWaitsForTheLoad();
    void highlightEndsWhenThePageClosesFirst();
    void withoutAPageNothingHappens();

private:
    TFrmWeb *LoadWords();
    TFindBar *OpenFindBar();
};

// A failed load only gives a warning. The page is still returned, so the test's own checks report
// the failure.
TFrmWeb *TestFindCommands::LoadWords()
{
    TFrmWeb *page = m_shell->Main().ActivePage();
    const QUrl url = m_shell->WriteFile(QStringLiteral("words.html"), WordsPage);
    if (!ShellFixture::LoadAndWait(page, url.toString()))
        qWarning("the page did not load");
    return page;
}

// The search action is triggered only when the window has a find bar. Otherwise null is returned,
// and the caller's QVERIFY stops the test.
TFindBar *TestFindCommands::OpenFindBar()
{
    auto *bar = m_shell->Main().findChild<TFindBar *>();
    if (bar)
        m_shell->Action("Ac_Search")->trigger();
    return bar;
}

// The visible text holds two matches for apple, so the count starts at 1/2. Return steps forward
// and wraps from 2/2 back to 1/2. Shift+Return and the previous button step back.
void TestFindCommands::findCountsAndStepsThroughMatches()
{
    LoadWords();
    TFindBar *bar = OpenFindBar();
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QTRY_VERIFY(bar->Field()->hasFocus());
    // Between the pages and the tab strip.
    QVERIFY(bar->geometry().bottom() < m_shell->Tabs()->mapTo(&m_shell->Main(), QPoint()).y());

    QTest::keyClicks(bar->Field(), QStringLiteral("apple"));
    QTRY_COMPARE(bar->ResultText(), QStringLiteral("1/2"));
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    QTRY_COMPARE(bar->ResultText(), QStringLiteral("2/2"));
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    QTRY_COMPARE(bar->ResultText(), QStringLiteral("1/2"));
    QTest::keyClick(bar->Field(), Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE(bar->ResultText(), QStringLiteral("2/2"));
    QWidget *previous = ButtonOf(bar, QStringLiteral("上一个"));
    QVERIFY(previous);
    QTest::mouseClick(previous, Qt::LeftButton);
    QTRY_COMPARE(bar->ResultText(), QStringLiteral("1/2"));

    // Escape hides the bar and clears its result text.
    QTest::keyClick(bar->Field(), Qt::Key_Escape);
    QVERIFY(bar->isHidden());
    QVERIFY(bar->ResultText().isEmpty());
    // Opened again, it searches again for the text it holds, from where the last match was.
    OpenFindBar();
    // Only the total of 2 is checked, not which match is current.
    QTRY_VERIFY(bar->ResultText().endsWith(QLatin1String("/2")));
    QVERIFY(bar->Field()->hasSelectedText());
}

void TestFindCommands::findCounts_data()
{
    // Worked counts: apple in any case finds Apple and APPLE (1/2). APPLE with match case finds
    // one (1/1). apple with match case finds nothing visible, because that lowercase form appears
    // only in the script and the attribute.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("shown");

    // Text in the script and the attribute is not on show, so it is not counted.
    QTest::newRow("any case") << "apple" << false << "1/2";
    QTest::newRow("match case") << "APPLE" << true << "1/1";
    QTest::newRow("no match") << "pear" << false << QString::fromUtf8(TFindBar::NoMatchText);
    QTest::newRow("no match in this case")
        << "apple" << true << QString::fromUtf8(TFindBar::NoMatchText);
}

void TestFindCommands::findCounts()
{
    QFETCH(QString, typed);
    QFETCH(bool, matchCase);
    QFETCH(QString, shown);
    LoadWords();
    TFindBar *bar = OpenFindBar();
    QVERIFY(bar);
    // The base colour of the field is recorded before typing. Later it must differ from this
    // colour exactly when the no-match text is shown, and return to it once the field is emptied.
    const QColor usual = bar->Field()->palette().color(QPalette::Base);
    QTest::keyClicks(bar->Field(), typed);
    // Match case is turned on after typing, so the count has to update when the toggle changes,
    // not only when text is typed.
    if (matchCase) {
        QWidget *button = ButtonOf(bar, QStringLiteral("区分大小写"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QTRY_COMPARE(bar->ResultText(), shown);
    const bool noMatch = shown == QString::fromUtf8(TFindBar::NoMatchText);
    QCOMPARE(bar->Field()->palette().color(QPalette::Base) != usual, noMatch);

    // Emptying the field takes the no-match state away.
    bar->Field()->selectAll();
    QTest::keyClick(bar->Field(), Qt::Key_Backspace);
    QTRY_VERIFY(bar->ResultText().isEmpty());
    QCOMPARE(bar->Field()->palette().color(QPalette::Base), usual);
}

void TestFindCommands::findFollowsThePageInFront()
{
    LoadWords();
    TFindBar *bar = OpenFindBar();
    QVERIFY(bar);
    QTest::keyClicks(bar->Field(), QStringLiteral("apple"));
    QTRY_COMPARE(bar->ResultText(), QStringLiteral("1/2"));

    // A second page with a single visible apple opens in front. Pressing Return on the bar then
    // searches that page and shows 1/1.
    const QUrl other = m_shell->WriteFile(QStringLiteral("other.html"), "<p>one apple</p>");
    QPointer<TFrmWeb> second = m_shell->Main().OpenPage(other.toString(), true);
    QVERIFY(ShellFixture::WaitForLoad(second));
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    QTRY_COMPARE(bar->ResultText(), QStringLiteral("1/1"));

    // Closing the page searched brings the first one back to the front, searched afresh.
    second->close();
    QTRY_VERIFY(second.isNull());
    QTRY_VERIFY(bar->ResultText().endsWith(QLatin1String("/2")));

    QPointer<TFrmWeb> first = m_shell->Main().ActivePage();
    first->close();
    QTRY_VERIFY(first.isNull());
    // With no page left, pressing Return clears the result instead of showing a count.
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    QTRY_VERIFY(bar->ResultText().isEmpty());
}

void TestFindCommands::closingTheBarKeepsTheSearchedPageInFront_data()
{
    QTest::addColumn<bool>("withEscape");
    QTest::newRow("Esc") << true;
    QTest::newRow("关闭") << false;
}

void TestFindCommands::closingTheBarKeepsTheSearchedPageInFront()
{
    QFETCH(bool, withEscape);
    LoadWords();
    const QUrl other = m_shell->WriteFile(QStringLiteral("other.html"), "<p>one apple</p>");
    // Four background pages join the words page, giving five tabs. The fifth tab (index 4) is
    // clicked, so the page being searched is not the first one.
    for (int i = 0; i < 4; ++i)
        QVERIFY(ShellFixture::WaitForLoad(m_shell->Main().OpenPage(other.toString(), false)));
    const int fifth = 4;
    QTest::mouseClick(m_shell->Tabs(), Qt::LeftButton, {},
                      m_shell->Tabs()->TabRect(fifth).center());
    TFrmWeb *searched = m_shell->PageOfTab(fifth);
    QTRY_COMPARE(m_shell->Main().ActivePage(), searched);

    // Ctrl+F sent to the main window opens the bar, and focus must move to its field before any
    // typing.
    QTest::keyClick(&m_shell->Main(), Qt::Key_F, Qt::ControlModifier);
    auto *bar = m_shell->Main().findChild<TFindBar *>();
    QVERIFY(bar);
    QTRY_VERIFY(bar->Field()->hasFocus());
    QTest::keyClicks(bar->Field(), QStringLiteral("apple"));
    QTRY_COMPARE(bar->ResultText(), QStringLiteral("1/1"));
    if (withEscape) {
        QTest::keyClick(bar->Field(), Qt::Key_Escape);
    } else {
        QWidget *close = ButtonOf(bar, QStringLiteral("关闭"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
    }

    // After closing, by either Escape or the close button, the same tab and page stay in front.
    QVERIFY(bar->isHidden());
    QCOMPARE(m_shell->Main().ActivePage(), searched);
    QCOMPARE(m_shell->Tabs()->TabIndex(), fifth);
    // The keys go on to the page that was searched.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QVERIFY(focus == TPageEngineDoor::Browser(searched)
            || TPageEngineDoor::Browser(searched)->isAncestorOf(focus));
}

void TestFindCommands::highlightWrapsEveryOccurrenceInText_data()
{
    QTest::addColumn<bool>("scriptsOff");
    QTest::newRow("page scripts on") << false;
    QTest::newRow("page scripts off") << true;
}

void TestFindCommands::highlightWrapsEveryOccurrenceInText()
{
    QFETCH(bool, scriptsOff);
    // Triggering the action once turns page scripts off for this row. RunIsolated still answers,
    // because its scripts run apart from the page's own.
    if (scriptsOff)
        m_shell->Action("Ac_AllowScript")->trigger();
    TFrmWeb *page = LoadWords();
    // The page starts at the top. The later check that scrollY is above 0 shows that the highlight
    // moved the view.
    QCOMPARE(RunIsolated(page, QStringLiteral("window.scrollY")).toInt(), 0);

    QStringList seen;
    {
        ModalAnswers modals({AnswerPrompt(QStringLiteral("aPPle"), &seen)});
        m_shell->Action("Ac_HighLight")->trigger();
    }
    // The prompt shows its title and label with an empty starting value.
    QCOMPARE(
        seen,
        QStringList({QStringLiteral("高亮显示"), QStringLiteral("请输入搜索的字符："), QString()}));

    // aPPle matches in any case but only in visible text: the two words are wrapped, while the
    // script text and the title attribute stay as written.
    QTRY_COMPARE(RunIsolated(page, HighlightSpans + QStringLiteral(".length")).toInt(), 2);
    QCOMPARE(
        RunIsolated(page,
                    QStringLiteral("Array.from(%1, s => s.textContent).join()").arg(HighlightSpans))
            .toString(),
        QStringLiteral("Apple,APPLE"));
    QCOMPARE(
        RunIsolated(page, QStringLiteral("document.getElementById('first').innerHTML")).toString(),
        QStringLiteral("An <span style=\"background-color: Lime; font-weight: bolder;\">"
                       "Apple</span> a day"));
    QCOMPARE(
        RunIsolated(page, QStringLiteral("document.getElementById('code').textContent")).toString(),
        QStringLiteral("var apple = 'APPLE';"));
    QCOMPARE(
        RunIsolated(page, QStringLiteral("document.getElementById('link').outerHTML")).toString(),
        QStringLiteral("<a id=\"link\" title=\"apple tree\" href=\"#\">link</a>"));
    QTRY_VERIFY(RunIsolated(page, QStringLiteral("window.scrollY")).toInt() > 0);

    // Text already highlighted is not wrapped again: the e of either Apple stays as it is, the
    // five in the rest of the visible text are wrapped.
    ModalAnswers again({AnswerPrompt(QStringLiteral("e"), &seen)});
    m_shell->Action("Ac_HighLight")->trigger();
    QTRY_COMPARE(RunIsolated(page, HighlightSpans + QStringLiteral(".length")).toInt(), 7);
    // No highlight span may sit inside another one.
    QCOMPARE(
        RunIsolated(page, QStringLiteral("document.querySelectorAll('span span').length")).toInt(),
        0);
}

void TestFindCommands::highlightCancelledOrEmptyChangesNothing_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("cancelled") << true;
    QTest::newRow("empty text") << false;
}

void TestFindCommands::highlightCancelledOrEmptyChangesNothing()
{
    QFETCH(bool, cancelled);
    TFrmWeb *page = LoadWords();
    const QString before = RunIsolated(page, QStringLiteral("document.body.innerHTML")).toString();
    QStringList seen;
    // One row dismisses the prompt and the other accepts it with nothing typed. Either way the
    // input dialog is the only modal seen.
    ModalAnswers modals({cancelled ? ModalAnswer(Dismiss) : AnswerPrompt(QString(), &seen)});
    m_shell->Action("Ac_HighLight")->trigger();
    QCOMPARE(modals.Seen(), QStringList({QStringLiteral("QInputDialog")}));
    // Whatever the command might still do would be done by the time a later script answers.
    QCOMPARE(RunIsolated(page, QStringLiteral("document.body.innerHTML")).toString(), before);
}

void TestFindCommands::highlightWaitsForTheLoad()
{
    LoopbackServer server;
    // The server holds back its answer (delay value 1500), so the highlight is triggered while the
    // page is still loading.
    server.AddRoute(QStringLiteral("/slow"), "text/html", "<p>slow apple</p>", 1500);
    TFrmWeb *page = m_shell->Main().ActivePage();
    page->NavigatePage(server.Url(QStringLiteral("/slow")).toString(), false);
    QTRY_VERIFY(TPageEngineDoor::Browser(page)->IsLoading());

    QStringList seen;
    ModalAnswers modals({AnswerPrompt(QStringLiteral("apple"), &seen)});
    m_shell->Action("Ac_HighLight")->trigger();
    // The prompt has already been answered, yet the page is still loading. Exactly one span must
    // appear once the load finishes.
    QVERIFY(TPageEngineDoor::Browser(page)->IsLoading());
    QVERIFY(ShellFixture::WaitForLoad(page));
    QTRY_COMPARE(RunIsolated(page, HighlightSpans + QStringLiteral(".length")).toInt(), 1);
}

void TestFindCommands::highlightEndsWhenThePageClosesFirst()
{
    const QUrl other = m_shell->WriteFile(QStringLiteral("other.html"), "<p>one apple</p>");
    // A page opened in the background stands ready to come to the front when the slow page closes.
    QPointer<TFrmWeb> behind = m_shell->Main().OpenPage(other.toString(), false);
    QVERIFY(ShellFixture::WaitForLoad(behind));
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/slow"), "text/html", "<p>slow apple</p>", 1500);
    QPointer<TFrmWeb> page = m_shell->Main().ActivePage();
    page->NavigatePage(server.Url(QStringLiteral("/slow")).toString(), false);
    QTRY_VERIFY(TPageEngineDoor::Browser(page)->IsLoading());
    QStringList seen;
    ModalAnswers modals({AnswerPrompt(QStringLiteral("apple"), &seen)});
    m_shell->Action("Ac_HighLight")->trigger();
    QCOMPARE(modals.Seen().size(), 1);

    page->close();
    QTRY_VERIFY(page.isNull());
    // The page that comes to the front is not the one the command waited for.
    QTRY_COMPARE(m_shell->Main().ActivePage(), behind.data());
    // Reloading the page behind and finding zero spans shows that the pending highlight was not
    // applied to it.
    QVERIFY(ShellFixture::LoadAndWait(behind, other.toString()));
    QCOMPARE(RunIsolated(behind, HighlightSpans + QStringLiteral(".length")).toInt(), 0);
}

void TestFindCommands::withoutAPageNothingHappens()
{
    // After the only page is closed, neither command may open a modal, and the find bar must stay
    // hidden.
    QPointer<TFrmWeb> only = m_shell->Main().ActivePage();
    only->close();
    QTRY_VERIFY(only.isNull());
    ModalAnswers modals({});
    m_shell->Action("Ac_Search")->trigger();
    m_shell->Action("Ac_HighLight")->trigger();
    QCOMPARE(modals.Seen(), QStringList());
    QVERIFY(m_shell->Main().findChild<TFindBar *>()->isHidden());
}

KORVANI_TEST_MAIN(TestFindCommands)
#include "tst_findcommands.moc"
