/*
 * A push button that is auto-default, runs one replaceable click action, and leaves Enter with a
 * modifier to its window.
 */
#include "framework/ui/Button.h"

#include <QKeyEvent>

namespace mv {

Button::Button(QWidget* parent)
    : Button(QString(), parent)
{
}

Button::Button(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    // An auto-default button becomes a dialog's default while it has the focus, so Enter presses
    // the focused button.
    setAutoDefault(true);
}

void Button::setAction(std::function<void()> action)
{
    // Dropping the earlier connection first makes a new action replace the old one instead of
    // running beside it.
    disconnect(m_action);
    if (action)
        m_action = connect(this, &QPushButton::clicked, this, [run = std::move(action)] { run(); });
}

void Button::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad flag is masked off, so keypad Enter still counts as plain.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace mv
