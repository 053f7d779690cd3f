/*
 * Registers the browser's window-wide keys as unseen QActions added to the main window, each
 * handler run inside ErrorReport::Guard. The close and new-page keys trigger the existing command
 * actions, and the rest act on the page list, tab strip, address box, the active page's zoom or
 * the window's state. Tab keys go through ShowTab, which ignores any index outside the pages. Full
 * screen records whether the window was maximized, so that leaving it restores that state.
 */
#include "app/commands/KeyboardCommands.h"

#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "page/PageContent.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/shell/ErrorReport.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>

namespace {
// Ctrl+1 to Ctrl+8 pick tabs 0 to 7 by position, while Ctrl+9 picks the last tab whatever the
// count.
constexpr int LastTabDigit = 9;
} // namespace

TKeyboardCommands::TKeyboardCommands(QMainWindow *Window, TCommands &Commands, TPageList &Pages,
                                     TPageTabStrip *TabStrip, TIEAddress *AddressBox)
    : QObject(Window),
      m_window(Window),
      m_pages(Pages),
      PageControl(TabStrip),
      cobAddress(AddressBox)
{
    // Fetched once and captured, so the key fires the very action the menu uses.
    QAction *close = Commands[TCommandId::Ac_Close];
    QAction *blank = Commands[TCommandId::Ac_Blank];
    Add({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)},
        [close] { close->trigger(); });
    Add({QKeySequence(Qt::CTRL | Qt::Key_T)}, [blank] { blank->trigger(); });
    // Alt+D is the address label's own mnemonic already.
    Add({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F6)}, [this] { FocusAddress(); });
    Add({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        [this] { StepTab(1); });
    Add({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        [this] { StepTab(-1); });
    // Qt's digit key codes run on from Key_0, so digit 3 gives Key_3 and tab index 2. Digit 9
    // gives Count() - 1, which is -1 with no pages, and ShowTab drops that.
    for (int digit = 1; digit <= LastTabDigit; ++digit) {
        const auto key = Qt::Key(Qt::Key_0 + digit);
        Add({QKeySequence(Qt::CTRL | key)},
            [this, digit] { ShowTab(digit == LastTabDigit ? m_pages.Count() - 1 : digit - 1); });
    }
    // Ctrl+= is the unshifted key that carries plus on many layouts, so it is taken along with
    // both plus forms.
    Add({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)},
        [this] { Zoom(1); });
    Add({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { Zoom(-1); });
    Add({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { Zoom(0); });
    Add({QKeySequence(Qt::Key_F11)}, [this] { SwitchFullScreen(); });
}

// The window owns each action, and WindowShortcut lets the keys fire while any child of the
// window, the page view included, has the focus.
void TKeyboardCommands::Add(const QList<QKeySequence> &Keys, const std::function<void()> &Handler)
{
    auto *action = new QAction(m_window);
    action->setShortcuts(Keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [Handler] { ErrorReport::Guard(Handler); });
    m_window->addAction(action);
}

void TKeyboardCommands::FocusAddress()
{
    cobAddress->setFocus(Qt::ShortcutFocusReason);
    // Selecting the whole address lets the next keystroke replace it.
    cobAddress->lineEdit()->selectAll();
}

void TKeyboardCommands::ShowTab(int Index)
{
    // This drops -1 from Ctrl+9 with no pages, and Ctrl+5 when only three tabs exist.
    if (Index < 0 || Index >= m_pages.Count())
        return;
    PageControl->ChooseTab(Index);
}

void TKeyboardCommands::StepTab(int Step)
{
    const int count = m_pages.Count();
    if (count == 0)
        return;
    // Adding count before the modulo keeps the index non-negative. With 4 tabs, stepping back from
    // tab 0 gives (0 - 1 + 4) % 4 = 3, the last tab.
    ShowTab((PageControl->TabIndex() + Step + count) % count);
}

// The 0.001 margin counts a factor that sits on a level as that level, so the step moves past it.
// From 1.0, Step 1 gives 1.1; from 1.05, Step -1 gives 1.0. From 3.0 going in the result stays
// 3.0, and from 0.25 going out it stays 0.25.
double TKeyboardCommands::NextZoom(double Factor, int Step)
{
    if (Step > 0) {
        for (double level : ZoomLevels) {
            if (level > Factor + 0.001)
                return level;
        }
        return ZoomLevels.back();
    }
    for (auto level = ZoomLevels.rbegin(); level != ZoomLevels.rend(); ++level) {
        if (*level < Factor - 0.001)
            return *level;
    }
    return ZoomLevels.front();
}

void TKeyboardCommands::Zoom(int Step)
{
    TFrmWeb *page = m_pages.ActivePage();
    if (!page)
        return;
    TPageContent &content = page->Content();
    // Step 0 resets to 1.0 and does not look up a level.
    content.SetZoomFactor(Step == 0 ? 1.0 : NextZoom(content.ZoomFactor(), Step));
}

void TKeyboardCommands::SwitchFullScreen()
{
    if (!m_window->isFullScreen()) {
        // Read only when entering full screen, so the second F11 returns to maximized rather than
        // to a normal window.
        m_maximizedBeforeFullScreen = m_window->isMaximized();
        m_window->showFullScreen();
    } else if (m_maximizedBeforeFullScreen) {
        m_window->showMaximized();
    } else {
        m_window->showNormal();
    }
}
