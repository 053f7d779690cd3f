/*
 * Sends web pages' notifications through TDesktopNotifications to a notification service on a
 * private bus, then checks what the service receives and what the page sees. initTestCase starts
 * the desktop once and serves the page and a PNG icon. init puts the service on the bus, builds a
 * profile and page that are granted only notifications, attaches a presenter to the profile, and
 * waits until the page reports permission as granted. The page's script writes each show, click,
 * close and error event into document.title, so Notes() gives the page's side, while Service()
 * records Notify and close calls and sends actions and dismissals. Teardown order matters: the
 * presenter is reset first, CatchUp drains the bus, and only then do the page, the profile and the
 * service go.
 */
#include "platform/notifications/DesktopNotifications.h"
#include "support/LoopbackServer.h"
#include "support/NotificationBus.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDBusArgument>
#include <QImage>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <memory>

namespace {

// The page's notifications write what happens to them into its title, in order.
const QByteArray PageHtml = R"(<title>ready</title><script>
const notes = [];
const shown = {};
function note(text) { notes.push(text); document.title = notes.join(' '); }
function notify(name, options) {
    const notification = new Notification('标题 ' + name, options);
    notification.onshow = () => note('show ' + name);
    notification.onclick = () => note('click ' + name);
    notification.onclose = () => note('close ' + name);
    notification.onerror = () => note('error ' + name);
    shown[name] = notification;
}
</script>)";

// The lines written to the log while one lives, passed on to Qt Test as well.
class TLogLines
{
public:
    // Clears the shared list before installing Keep, so Lines() holds only what was logged while
    // this object lives; the handler it replaces is saved, both to pass messages on to and to put
    // back.
    TLogLines()
    {
        Lines().clear();
        s_previous = qInstallMessageHandler(Keep);
    }
    // Puts back the handler that was active when this object was built.
    ~TLogLines() { qInstallMessageHandler(s_previous); }
    // A function-local static, so the list exists before the first message arrives, and every
    // object of the class shares it.
    static QStringList &Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    // Records the text, then passes the message on unchanged, so Qt Test's own handler still sees
    // it and QTest::ignoreMessage can match it.
    static void Keep(QtMsgType Type, const QMessageLogContext &Context, const QString &Text)
    {
        Lines().append(Text);
        s_previous(Type, Context, Text);
    }
    // The handler that was active before the constructor ran, shared by every object of the class.
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

// Web pages' notifications on a desktop of the test's own: a dbus-daemon with the test's
// notification service, and real pages from a loopback server that are allowed to notify.
class TestDesktopNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase once, init before each test function and data row, and cleanup
    // after each one.
    void initTestCase();
    void init();
    void cleanup();

    // Each _data slot adds rows, and its namesake runs once for each row with that row's values.
    void notificationReachesTheService_data();
    void notificationReachesTheService();
    void iconGoesAsImageData();
    void tagDecidesWhatIsReplaced_data();
    void tagDecidesWhatIsReplaced();
    void defaultActionClicksThePage();
    void closingOnTheDesktopClosesInThePage();
    void aRestartedServiceTakesItsNotificationsAway();
    void pageClosingTakesItOffTheDesktop_data();
    void pageClosingTakesItOffTheDesktop();
    void failedNotificationIsDroppedQuietly_data();
    void failedNotificationIsDroppedQuietly();
    void goneProfileTakesItsNotificationsAway();
    void presenterTakesItsNotificationsAwayWhenItGoes();

private:
    // runJavaScript returns at once, and its effect only shows later in Notes(), so callers wait
    // with the QTRY_ macros.
    void Run(const QString &Script) { m_page->runJavaScript(Script); }
    // The page's title, which the script sets to its notes joined by spaces, for example "show a
    // close a".
    QString Notes() const { return m_page->title(); }
    TestSupport::TNotificationService &Service() { return m_desktop.Service(); }
    // Id of the last Notify call the service recorded; at least one call must have reached it.
    uint LastId() { return Service().Notified().last().id; }

    // Owns the private bus and the notification service on it, and is started once for the whole
    // run.
    TestSupport::TNotificationDesktop m_desktop;
    LoopbackServer m_server;
    // Built fresh by init and destroyed by cleanup in the order presenter, page, profile.
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEnginePage> m_page;
    std::unique_ptr<TDesktopNotifications> m_presenter;
};

void TestDesktopNotifications::initTestCase()
{
    // Problem() becomes the failure message and explains why the desktop could not start.
    QVERIFY2(m_desktop.Start(), qPrintable(m_desktop.Problem()));
    m_server.AddRoute(QStringLiteral("/"), "text/html; charset=utf-8", PageHtml);
    // Red and blue in two corners of three by two, see-through elsewhere.
    QImage icon(3, 2, QImage::Format_ARGB32);
    // The transparent fill leaves zero alpha everywhere except the two coloured pixels, which
    // iconGoesAsImageData reads back.
    icon.fill(Qt::transparent);
    icon.setPixelColor(0, 0, Qt::red);
    icon.setPixelColor(2, 1, Qt::blue);
    // Encodes the icon in memory, so the server can serve its bytes at /icon.png.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QVERIFY(icon.save(&png, "PNG"));
    m_server.AddRoute(QStringLiteral("/icon.png"), "image/png", png.data());
}

void TestDesktopNotifications::init()
{
    // Paired with TakeServiceAway in cleanup.
    QVERIFY(m_desktop.PutService());

    // A default-constructed profile is off the record and is made anew for each test, so
    // permissions granted in one test do not carry into the next.
    m_profile = std::make_unique<QWebEngineProfile>();
    m_page = std::make_unique<QWebEnginePage>(m_profile.get());
    // Grants notifications and denies every other feature; the page is the context object, so the
    // connection goes away with the page.
    connect(m_page.get(), &QWebEnginePage::featurePermissionRequested, m_page.get(),
            [this](const QUrl &Origin, QWebEnginePage::Feature Feature) {
                m_page->setFeaturePermission(Origin, Feature,
                                             Feature == QWebEnginePage::Notifications
                                                 ? QWebEnginePage::PermissionGrantedByUser
                                                 : QWebEnginePage::PermissionDeniedByUser);
            });
    // The presenter is attached to the profile before any page loads, so the first notification
    // already goes through it.
    m_presenter = std::make_unique<TDesktopNotifications>(m_desktop.PresenterBus());
    m_presenter->PresentFor(m_profile.get());

    // The spy is made before load() is called, so the loadFinished signal cannot be missed.
    QSignalSpy loaded(m_page.get(), &QWebEnginePage::loadFinished);
    m_page->load(m_server.Url(QStringLiteral("/")));
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    // loadFinished carries the success flag as its only argument; false means the page failed to
    // load.
    QVERIFY(loaded.first().first().toBool());
    // The permission request goes through the featurePermissionRequested handler above, and the
    // page notes the answer.
    Run(QStringLiteral("Notification.requestPermission().then(answer => note(answer))"));
    QTRY_COMPARE_WITH_TIMEOUT(Notes(), QStringLiteral("granted"), TestSupport::LoadTimeoutMs);
    // Empties the notes so the test's first event starts a fresh list; the title keeps saying
    // "granted" until the next note replaces it.
    Run(QStringLiteral("notes.length = 0"));
}

void TestDesktopNotifications::cleanup()
{
    m_presenter.reset();
    // What the presenter sent as it went reaches this test's service, not the next one.
    QVERIFY(m_desktop.CatchUp());
    // The page is destroyed before the profile it was made with.
    m_page.reset();
    m_profile.reset();
    m_desktop.TakeServiceAway();
}

void TestDesktopNotifications::notificationReachesTheService_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("sentBody");
    // With body-markup the presenter escapes &, < and >, so "a < b & c" is sent as "a &lt; b &amp;
    // c" and the service shows the page's text as written.
    const QStringList readsMarkup{QStringLiteral("body"), QStringLiteral("body-markup")};
    QTest::newRow("service reads markup")
        << readsMarkup << QStringLiteral("a < b & c") << QStringLiteral("a &lt; b &amp; c");
    // An entity the page typed is escaped again, so "&amp;" is sent as "&amp;amp;" and appears on
    // screen exactly as typed.
    QTest::newRow("page's markup stays text") << readsMarkup << QStringLiteral("<b>x</b> &amp;")
                                              << QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp;amp;");
    // A service that offers only body-hyperlinks still gets the escaped text, so the page's anchor
    // is not turned into a live link.
    QTest::newRow("service makes links, without a word of markup")
        << QStringList{QStringLiteral("body"), QStringLiteral("body-hyperlinks")}
        << QStringLiteral("<a href=http://elsewhere.example/>点我</a>")
        << QStringLiteral("&lt;a href=http://elsewhere.example/&gt;点我&lt;/a&gt;");
    // When neither capability is offered, the body goes to the service unchanged.
    QTest::newRow("service shows plain text")
        << QStringList{QStringLiteral("body")} << QStringLiteral("a < b & c")
        << QStringLiteral("a < b & c");
}

void TestDesktopNotifications::notificationReachesTheService()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);
    QFETCH(QString, sentBody);
    // Capabilities are set before the notification, since the presenter chooses the body's
    // escaping from them.
    Service().SetCapabilities(capabilities);
    // %1 is pasted inside a single-quoted JavaScript string; none of the rows contains a quote.
    Run(QStringLiteral("notify('a', {body: '%1'})").arg(body));
    // Shown once the service has given its id.
    QTRY_COMPARE(Notes(), QStringLiteral("show a"));
    QCOMPARE(Service().Notified().size(), 1);
    const TestSupport::TNotified &notified = Service().Notified().first();
    QCOMPARE(notified.appName, QStringLiteral("Korvani"));
    // 0 asks the service for a new id instead of replacing an existing one.
    QCOMPARE(notified.replacesId, 0u);
    QCOMPARE(notified.appIcon, QStringLiteral("org.korvani.korvani"));
    QCOMPARE(notified.summary, QStringLiteral("标题 a"));
    QCOMPARE(notified.body, sentBody);
    // The actions alternate key and label; "default" is the key the service sends back when the
    // notification itself is activated.
    QCOMPARE(notified.actions, QStringList({QStringLiteral("default"), QStringLiteral("打开")}));
    QCOMPARE(
        notified.hints,
        QVariantMap({{QStringLiteral("desktop-entry"), QStringLiteral("org.korvani.korvani")}}));
    // -1 leaves the expiry time to the service.
    QCOMPARE(notified.expireTimeout, -1);
}

void TestDesktopNotifications::iconGoesAsImageData()
{
    Run(QStringLiteral("notify('a', {icon: '/icon.png'})"));
    QTRY_COMPARE(Notes(), QStringLiteral("show a"));
    const QVariant imageData =
        Service().Notified().first().hints.value(QStringLiteral("image-data"));
    // The hint arrives as an undemarshalled QDBusArgument rather than as plain values.
    QVERIFY(imageData.canConvert<QDBusArgument>());
    const QDBusArgument argument = imageData.value<QDBusArgument>();
    // Width, height, row stride, has-alpha, bits per sample, channels and pixel bytes, in the
    // order they are read below.
    QCOMPARE(argument.currentSignature(), QStringLiteral("(iiibiiay)"));
    int width = 0, height = 0, bytesPerLine = 0, bitsPerSample = 0, channels = 0;
    bool hasAlpha = false;
    QByteArray pixels;
    argument.beginStructure();
    argument >> width >> height >> bytesPerLine >> hasAlpha >> bitsPerSample >> channels >> pixels;
    argument.endStructure();
    QCOMPARE(QSize(width, height), QSize(3, 2));
    QVERIFY(hasAlpha);
    QCOMPARE(bitsPerSample, 8);
    QCOMPARE(channels, 4);
    // Each row is bytesPerLine long, which can be more than width times 4 because of padding, so
    // the pixel data is exactly that length times the height.
    QCOMPARE(pixels.size(), bytesPerLine * height);
    // Reading the bytes back as RGBA8888 checks that they come in R, G, B, A order, not in the
    // ARGB32 layout the icon was drawn in.
    const QImage shown(reinterpret_cast<const uchar *>(pixels.constData()), width, height,
                       bytesPerLine, QImage::Format_RGBA8888);
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(2, 1), QColor(Qt::blue));
    // A pixel the fill left transparent still has alpha 0 after the trip, so transparency
    // survives.
    QCOMPARE(shown.pixelColor(1, 0).alpha(), 0);
}

void TestDesktopNotifications::tagDecidesWhatIsReplaced_data()
{
    QTest::addColumn<QString>("firstTag");
    QTest::addColumn<QString>("secondTag");
    QTest::addColumn<bool>("replaces");
    QTest::addColumn<QString>("notes");
    // The engine itself tells the replaced notification's page that it closed.
    QTest::newRow("same tag") << QStringLiteral("x") << QStringLiteral("x") << true
                              << QStringLiteral("show a close a show b click b close b");
    // With different tags, b is shown beside a, and a stays open until the dismissal at the end.
    QTest::newRow("other tag") << QStringLiteral("x") << QStringLiteral("y") << false
                               << QStringLiteral("show a show b click b close a");
    // Empty tags never match each other, so no replacement happens.
    QTest::newRow("no tags") << QString() << QString() << false
                             << QStringLiteral("show a show b click b close a");
}

void TestDesktopNotifications::tagDecidesWhatIsReplaced()
{
    QFETCH(QString, firstTag);
    QFETCH(QString, secondTag);
    QFETCH(bool, replaces);
    QFETCH(QString, notes);
    Run(QStringLiteral("notify('a', {tag: '%1'})").arg(firstTag));
    QTRY_COMPARE(Notes(), QStringLiteral("show a"));
    // a's id, which is kept so the test can check replacement and dismiss a later.
    const uint first = LastId();
    Run(QStringLiteral("notify('b', {tag: '%1'})").arg(secondTag));
    QTRY_COMPARE(Service().Notified().size(), 2);
    // replacesId carries a's id only when the tags match; otherwise 0 asks the service for a new
    // id.
    QCOMPARE(Service().Notified().last().replacesId, replaces ? first : 0u);
    // Uses endsWith because, when the tags match, "close a" comes before "show b".
    QTRY_VERIFY(Notes().endsWith(QStringLiteral("show b")));

    // The second answers for its id; the first's id is the second's when it was replaced.
    Service().Choose(LastId(), QStringLiteral("default"));
    QTRY_VERIFY(Notes().endsWith(QStringLiteral("click b")));
    // With the same tag this id is b's too, so b closes; otherwise a closes, after b's click.
    Service().Dismiss(first);
    QTRY_COMPARE(Notes(), notes);
}

void TestDesktopNotifications::defaultActionClicksThePage()
{
    Run(QStringLiteral("notify('a', {})"));
    QTRY_COMPARE(Notes(), QStringLiteral("show a"));
    const uint id = LastId();
    // Made after a has been shown, so only clicks from here on are counted.
    QSignalSpy clicked(m_presenter.get(), &TDesktopNotifications::Clicked);

    // An action the browser never offered, and another program's notification.
    Service().Choose(id, QStringLiteral("snooze"));
    // An id the presenter never received.
    Service().Choose(id + 1, QStringLiteral("default"));
    // Waits until the traffic sent so far has been handled, so a count of zero means both signals
    // were ignored, not that they are still in flight.
    QVERIFY(m_desktop.CatchUp());
    QCOMPARE(clicked.count(), 0);

    Service().Choose(id, QStringLiteral("default"));
    QTRY_COMPARE(Notes(), QStringLiteral("show a click a"));
    QCOMPARE(clicked.count(), 1);
    // Clicked carries the URL of the page the notification came from.
    QCOMPARE(clicked.first().first().toUrl(), m_server.Url(QStringLiteral("/")));
    // Still shown: the desktop closes it when it likes.
    QVERIFY(Service().Closed().isEmpty());
}

void TestDesktopNotifications::closingOnTheDesktopClosesInThePage()
{
    Run(QStringLiteral("notify('a', {})"));
    QTRY_COMPARE(Notes(), QStringLiteral("show a"));
    const uint id = LastId();
    // The service reports a as closed by the person.
    Service().Dismiss(id);
    QTRY_COMPARE(Notes(), QStringLiteral("show a close a"));

    // Forgotten: a click the service sends after it reaches nothing.
    QSignalSpy clicked(m_presenter.get(), &TDesktopNotifications::Clicked);
    Service().Choose(id, QStringLiteral("default"));
    QVERIFY(m_desktop.CatchUp());
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(Notes(), QStringLiteral("show a close a"));
    // The presenter sends no close request for a notification the desktop already closed.
    QVERIFY(Service().Closed().isEmpty());
}

void TestDesktopNotifications::aRestartedServiceTakesItsNotificationsAway()
{
    Run(QStringLiteral("notify('a', {})"));
    QTRY_COMPARE(Notes(), QStringLiteral("show a"));
    const uint id = LastId();
    // The service goes and comes back, counting its ids afresh: its notifications are gone.
    QVERIFY(m_desktop.ServiceOnBus(false));
    QVERIFY(m_desktop.ServiceOnBus(true));
    QTRY_COMPARE(Notes(), QStringLiteral("show a close a"));

    QSignalSpy clicked(m_presenter.get(), &TDesktopNotifications::Clicked);
    // An id from before the restart must not be acted on, even if the new service hands out the
    // same number again.
    Service().Choose(id, QStringLiteral("default"));
    QVERIFY(m_desktop.CatchUp());
    QCOMPARE(clicked.count(), 0);
}

void TestDesktopNotifications::pageClosingTakesItOffTheDesktop_data()
{
    QTest::addColumn<bool>("beforeTheId");
    QTest::addColumn<QString>("notes");
    QTest::newRow("after the service gave its id") << false << QStringLiteral("show a close a");
    // While the answers are held, the page never hears "show a", only "close a".
    QTest::newRow("before the service gave its id") << true << QStringLiteral("close a");
}

void TestDesktopNotifications::pageClosingTakesItOffTheDesktop()
{
    QFETCH(bool, beforeTheId);
    QFETCH(QString, notes);
    if (beforeTheId)
        Service().HoldAnswers();
    Run(QStringLiteral("notify('a', {})"));
    QTRY_COMPARE(Service().Notified().size(), 1);
    if (!beforeTheId)
        QTRY_COMPARE(Notes(), QStringLiteral("show a"));

    // The page closes a; the presenter must also close it on the desktop, even when the id arrives
    // only later.
    Run(QStringLiteral("shown.a.close()"));
    QTRY_COMPARE(Notes(), notes);
    Service().LetAnswersGo();
    // Once the id arrives, the presenter closes exactly that notification.
    QTRY_COMPARE(Service().Closed(), QList<uint>{LastId()});
    QVERIFY(m_desktop.CatchUp());
    // Neither the late id nor the close request adds anything to the page's notes.
    QCOMPARE(Notes(), notes);
}

void TestDesktopNotifications::failedNotificationIsDroppedQuietly_data()
{
    QTest::addColumn<bool>("serviceOnBus");
    QTest::newRow("no service on the bus") << false;
    QTest::newRow("service refuses") << true;
}

void TestDesktopNotifications::failedNotificationIsDroppedQuietly()
{
    QFETCH(bool, serviceOnBus);
    if (serviceOnBus)
        Service().Refuse(true);
    else
        QVERIFY(m_desktop.ServiceOnBus(false));
    const QString note = QStringLiteral("notifications: a page's notification was not shown: ");
    {
        // Scoped so the earlier handler is back before the second half of the test runs.
        const TLogLines log;
        // Registered before the message is sent, so Qt Test neither prints it nor fails on it; the
        // pattern is anchored at the start of the text.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QLatin1Char('^') + note));
        Run(QStringLiteral("notify('a', {})"));
        // The test waits on the log because nothing tells the page that the notification failed.
        QTRY_VERIFY(!TLogLines::Lines().filter(note).isEmpty());
    }

    // A service that is there, or answers, later shows the next one, and only that.
    if (serviceOnBus)
        Service().Refuse(false);
    else
        QVERIFY(m_desktop.ServiceOnBus(true));
    Run(QStringLiteral("notify('b', {})"));
    // An exact match shows that the failed notification a left no note at all and was not shown
    // later.
    QTRY_COMPARE(Notes(), QStringLiteral("show b"));
    QCOMPARE(Service().Notified().last().summary, QStringLiteral("标题 b"));
}

void TestDesktopNotifications::goneProfileTakesItsNotificationsAway()
{
    Run(QStringLiteral("notify('a', {})"));
    QTRY_COMPARE(Notes(), QStringLiteral("show a"));
    const uint id = LastId();
    // The page and profile go while a is still shown, so the presenter must close the profile's
    // notifications itself.
    m_page.reset();
    m_profile.reset();
    QTRY_COMPARE(Service().Closed(), QList<uint>{id});

    // The person clicks it before it is gone from the screen: nothing of the profile is touched.
    QSignalSpy clicked(m_presenter.get(), &TDesktopNotifications::Clicked);
    // A click and a dismissal that the service sends after the profile is gone must not reach the
    // profile.
    Service().Choose(id, QStringLiteral("default"));
    Service().Dismiss(id);
    QVERIFY(m_desktop.CatchUp());
    QCOMPARE(clicked.count(), 0);
}

void TestDesktopNotifications::presenterTakesItsNotificationsAwayWhenItGoes()
{
    // Two notifications are made in one script, so both are open at once.
    Run(QStringLiteral("notify('a', {}); notify('b', {})"));
    QTRY_COMPARE(Notes(), QStringLiteral("show a show b"));
    const uint a = Service().Notified().first().id;
    const uint b = Service().Notified().last().id;
    Run(QStringLiteral("shown.a.close()"));
    QTRY_COMPARE(Notes(), QStringLiteral("show a show b close a"));
    // Only a is closed at this point, so b is still shown when the presenter goes.
    QTRY_COMPARE(Service().Closed(), QList<uint>{a});
    m_presenter.reset();
    // As it goes, the presenter closes b, the one still shown, and does not close a a second time.
    QTRY_COMPARE(Service().Closed(), QList<uint>({a, b}));

    // The profile keeps the presenter's function, which must not reach for the presenter.
    Run(QStringLiteral("notify('c', {}); note('after')"));
    // c neither shows nor reports an error, and "after" proves the script ran on past notify.
    QTRY_COMPARE(Notes(), QStringLiteral("show a show b close a after"));
}

KORVANI_TEST_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
