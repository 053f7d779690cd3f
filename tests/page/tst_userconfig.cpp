/*
 * Checks how TUserConfig turns six allow options into a page's download-control flags, with no
 * window. Each data row sets the options, passes a starting flag word to DownloadOptionSteps and
 * compares the last of the six entries it returns; a second test pins down every entry.
 */
#include "page/userconfig/U_UserConfig.h"

#include <QtTest>

using namespace DownloadControl;

// The content options' rules for a page's download-control flags: no window needed.
class TestUserConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void downloadOptionSteps_data();
    void downloadOptionSteps();
    void stepsFollowTheOrderOfTheOptions();
};

void TestUserConfig::downloadOptionSteps_data()
{
    // One entry per option, in the order the test body hands them to the setters.
    QTest::addColumn<QList<bool>>("allowed"); // ActiveX, image, Java, sound, video, script
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    const QList<bool> all{true, true, true, true, true, true};
    // The seven flags are set by the options alone: with all allowed the result is 0x70, both from
    // PageDefault here and from 0x780 in the last row.
    QTest::newRow("all allowed keeps the page's own flags") << all << PageDefault << 0x70;
    QTest::newRow("all refused") << QList<bool>{false, false, false, false, false, false}
                                 << PageDefault << 0x780;
    // Bits 0x4 and 0x10000 are not among the seven, so they pass through while the refused flags
    // 0x780 are added.
    QTest::newRow("flags outside the seven survive")
        << QList<bool>{false, false, false, false, false, false} << (PageDefault | 0x4 | 0x10000)
        << (0x780 | 0x4 | 0x10000);
    QTest::newRow("sounds off clears only its flag")
        << QList<bool>{true, true, true, false, true, false} << (PageDefault | DLCTL_NO_SCRIPTS)
        << ((PageDefault & ~DLCTL_BGSOUNDS) | DLCTL_NO_SCRIPTS);
    QTest::newRow("Java off sets only its flag") << QList<bool>{true, true, false, true, true, true}
                                                 << PageDefault << (PageDefault | DLCTL_NO_JAVA);
    QTest::newRow("ActiveX off sets both of its flags")
        << QList<bool>{false, true, true, true, true, true} << PageDefault
        << (PageDefault | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS);
    QTest::newRow("back on restores the flags") << all << 0x780 << 0x70;
}

void TestUserConfig::downloadOptionSteps()
{
    QFETCH(QList<bool>, allowed);
    QFETCH(int, before);
    QFETCH(int, after);

    TUserConfig config;
    config.SetAllowActivex(allowed[0]);
    config.SetAllowImage(allowed[1]);
    config.SetAllowJava(allowed[2]);
    config.SetAllowBkSound(allowed[3]);
    config.SetAllowVideo(allowed[4]);
    config.SetAllowScript(allowed[5]);
    QCOMPARE(config.DownloadOptionSteps(before).back(), after);
}

void TestUserConfig::stepsFollowTheOrderOfTheOptions()
{
    TUserConfig config;
    config.SetAllowActivex(false);
    config.SetAllowImage(false);
    config.SetAllowJava(false);
    config.SetAllowVideo(false);
    config.SetAllowScript(false);
    config.SetAllowBkSound(false);
    // Consecutive expected values differ in one option's bits (0x670 to 0x660 drops 0x10, 0x660 to
    // 0x760 adds 0x100), so each entry holds exactly one more option than the one before.
    const std::array<int, 6> steps = config.DownloadOptionSteps(PageDefault);
    QCOMPARE(steps[0], 0x670);
    QCOMPARE(steps[1], 0x660);
    QCOMPARE(steps[2], 0x760);
    QCOMPARE(steps[3], 0x740);
    QCOMPARE(steps[4], 0x7c0);
    QCOMPARE(steps[5], 0x780);
}

QTEST_GUILESS_MAIN(TestUserConfig)
#include "tst_userconfig.moc"
