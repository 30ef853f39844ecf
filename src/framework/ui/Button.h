#pragma once

#include <QPushButton>

#include <functional>

namespace mv {

// A push button. Enter on a focused button presses that button (not the window's
// default one); the window decides what an Enter pressed elsewhere does.
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);
    explicit Button(const QString& text, QWidget* parent = nullptr);

    // What a click does; replaces the previous action.
    void setAction(std::function<void()> action);

protected:
    // Only a plain Enter presses the focused button; Ctrl+Enter belongs to the window
    // (it accepts an edit dialog whichever control has the focus).
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMetaObject::Connection m_action;
};

} // namespace mv
