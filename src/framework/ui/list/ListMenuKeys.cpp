#include "framework/ui/list/ListMenuKeys.h"

#include <QMenu>

namespace mv {

QAction* enabledActionForKey(const QMenu& menu, const QKeySequence& key)
{
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || !action->isEnabled() || action->isSeparator())
            continue;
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

} // namespace mv
