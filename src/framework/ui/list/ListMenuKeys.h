#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace mv {

// The enabled, visible item of a menu (or of its submenus) whose shortcut is the
// given key; null when there is none. A list builds its context menu anew for a
// key press, so a key works only while its item would be enabled.
QAction* enabledActionForKey(const QMenu& menu, const QKeySequence& key);

// Adds an item that runs the function, shows the key and answers to it while enabled.
QAction* addMenuItem(
    QMenu& menu, const QString& text, const QKeySequence& key, bool enabled, std::function<void()> run);

} // namespace mv
