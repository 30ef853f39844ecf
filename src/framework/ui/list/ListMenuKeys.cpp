/*
 * Finds the menu item that a key press should trigger, and builds menu items that carry a shortcut
 * and a callback. The search goes depth-first through submenus and takes the first visible,
 * enabled match.
 */
#include "framework/ui/list/ListMenuKeys.h"

#include <QMenu>

namespace mv {

QAction* enabledActionForKey(const QMenu& menu, const QKeySequence& key)
{
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || !action->isEnabled() || action->isSeparator())
            continue;
        // A submenu's action is searched through rather than matched itself; a hidden or disabled
        // submenu hides all its items, since the check above skips it first.
        if (const QMenu* submenu = action->menu()) {
            if (QAction* found = enabledActionForKey(*submenu, key))
                return found;
            continue;
        }
        if (action->shortcuts().contains(key))
            return action;
    }
    return nullptr;
}

QAction* addMenuItem(
    QMenu& menu, const QString& text, const QKeySequence& key, bool enabled, std::function<void()> run)
{
    QAction* action = menu.addAction(text);
    action->setShortcut(key);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, action, [run = std::move(run)] { run(); });
    return action;
}

} // namespace mv
