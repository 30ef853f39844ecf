#pragma once

#include <QColor>
#include <QPushButton>

namespace mv {

// A push button that shows a colour and opens the colour selector on it; the
// chosen colour replaces the shown one, a cancelled selector changes nothing.
// No colour (Null) is an invalid QColor and shows as a plain face; the button
// offers no way back to it once a colour was chosen.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // Opens the selector as a click does.
    void selectColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace mv
