#pragma once

#include "framework/ui/ValueControl.h"

#include <QPushButton>

#include <functional>

namespace mv {

// A push button that shows a value instead of a caption, drawn by a paint callback
// (the tag chips of a story), and runs an action when pushed (the tag picker, which
// puts the chosen value back). Setting the value marks the button only when the
// value changes, so reopening a picker and confirming the same choice writes nothing.
class ValueButton : public QPushButton, public ValueControl {
    Q_OBJECT
public:
    // Draws the value into the button's face; the rectangle excludes the bevel.
    using Painter = std::function<void(QPainter& painter, const QRect& face, const Value& value)>;

    explicit ValueButton(QWidget* parent = nullptr);

    Value getData() const override { return m_value; }
    void setData(const Value& value) override;

    // Without a painter the value's text is shown.
    void setPainter(Painter painter);
    // What a push does; replaces the previous action.
    void setAction(std::function<void()> action);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Value m_value;
    Painter m_painter;
    std::function<void()> m_action;
};

} // namespace mv
