#include <QTimer>
#include <QtTest>

// The tests' waits run the event loop (support/EventWait.h) in place of Qt Test's own, which
// sleeps between passes. Were a Qt upgrade to stop waiting through the macro that file replaces,
// every test would still pass, only slower: this one fails instead.
class TestEventWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tryMacrosWaitHere();
    void waitUntilRunsTheEventLoop();
};

void TestEventWait::tryMacrosWaitHere()
{
    bool done = false;
    QTimer::singleShot(0, this, [&done] { done = true; });
    const int before = TestSupport::HandledPasses;
    QTRY_VERIFY(done);
    QVERIFY2(TestSupport::HandledPasses > before,
             "QTRY_VERIFY did not wait through TestSupport::HandleEvents");
}

void TestEventWait::waitUntilRunsTheEventLoop()
{
    bool done = false;
    QTimer::singleShot(50, this, [&done] { done = true; });
    QVERIFY(TestSupport::WaitUntil([&done] { return done; }));
    QVERIFY(!TestSupport::WaitUntil([] { return false; }, 20));
}

QTEST_GUILESS_MAIN(TestEventWait)
#include "tst_eventwait.moc"
