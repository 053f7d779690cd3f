/*
 * Checks the command table and the content option commands on their own, without a browser window
 * or any page. The first test builds TCommands on a plain widget and checks that each table row,
 * its id, and the action made from it all match, in name and caption. The second test gives a
 * TContentOptionCommands group a window with an MDI area, a tab strip, an undo menu and an empty
 * page list. It then checks that triggering one option command flips exactly one flag of a
 * TUserConfig, and that triggering it again flips it back.
 */
#include "app/commands/ContentOptionCommands.h"
#include "app/menus/CommandTable.h"
#include "app/menus/TUndoMenu.h"
#include "app/pages/PageList.h"
#include "page/userconfig/U_UserConfig.h"
#include "platform/controls/TPageTabStrip.h"
#include "support/TestMain.h"

#include <QAction>
#include <QMdiArea>

// The command groups on their own, over a bare window and no pages.
class TestCommandGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyIdNamesItsOwnRow();
    void eachOptionCommandSetsItsOwnOption_data();
    void eachOptionCommandSetsItsOwnOption();
};

// The row index has to equal the id, so a gap or a reordering in the table fails here. The owner
// must also hold exactly CommandCount actions, one for each id.
void TestCommandGroups::everyIdNamesItsOwnRow()
{
    QWidget owner;
    const TCommands commands(&owner);
    QCOMPARE(CommandTable().size(), CommandCount);
    QCOMPARE(owner.actions().size(), CommandCount);
    for (int row = 0; row < CommandCount; ++row) {
        const TCommandSpec &spec = CommandTable().at(row);
        QCOMPARE(int(spec.Id), row);
        QCOMPARE(commands[spec.Id]->objectName(), QString::fromLatin1(spec.Name));
        QCOMPARE(commands[spec.Id]->text(), QString::fromUtf8(spec.Caption));
    }
}

void TestCommandGroups::eachOptionCommandSetsItsOwnOption_data()
{
    QTest::addColumn<TCommandId>("command");
    QTest::addColumn<int>("option"); // its place in the list that options() makes

    QTest::newRow("ActiveX") << TCommandId::Ac_AllowActivex << 0;
    QTest::newRow("images") << TCommandId::Ac_AllowImage << 1;
    QTest::newRow("Java") << TCommandId::Ac_AllowJava << 2;
    QTest::newRow("sounds") << TCommandId::Ac_AllowBkSound << 3;
    QTest::newRow("video") << TCommandId::Ac_AllowVideo << 4;
    QTest::newRow("scripts") << TCommandId::Ac_AllowScript << 5;
}

void TestCommandGroups::eachOptionCommandSetsItsOwnOption()
{
    QFETCH(TCommandId, command);
    QFETCH(int, option);
    // The flags are listed in the order the data rows count them, so option 3 is AllowBkSound and
    // option 5 is AllowScript.
    const auto options = [](const TUserConfig &config) {
        return QList<bool>{config.AllowActivex, config.AllowImage, config.AllowJava,
                           config.AllowBkSound, config.AllowVideo, config.AllowScript};
    };

    QWidget window;
    const TCommands commands(&window);
    auto *frame = new QMdiArea(&window);
    auto *tabs = new TPageTabStrip(&window);
    auto *undo = new TUndoMenu(&window);
    TPageList pages(nullptr, TPageHost{frame}, tabs, undo->List(), 0, &window);
    TUserConfig config;
    TContentOptionCommands group(commands, config, pages, &window);

    // A fresh TUserConfig is expected to allow everything. For option 1, the first trigger must
    // give {true, false, true, true, true, true}, and the second trigger must give all six true
    // again.
    commands[command]->trigger();
    QList<bool> expected(6, true);
    expected[option] = false;
    QCOMPARE(options(config), expected);
    commands[command]->trigger();
    QCOMPARE(options(config), QList<bool>(6, true));
}

KORVANI_TEST_MAIN(TestCommandGroups)
#include "tst_commandgroups.moc"
