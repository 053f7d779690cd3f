/*
 * Looks only at the actions added to Window itself, in their order, and runs the first enabled one
 * whose shortcuts include Keys.
 */
#include "platform/shell/ShortcutRelay.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

bool TriggerWindowShortcut(QWidget *Window, const QKeySequence &Keys)
{
    if (!Window)
        return false;
    const auto actions = Window->actions();
    for (QAction *action : actions) {
        if (action->isEnabled() && action->shortcuts().contains(Keys)) {
            action->trigger();
            return true;
        }
    }
    return false;
}
