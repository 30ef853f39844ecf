/*
 * Draws the style's button bevel without text and paints the chosen colour as an outlined swatch
 * on its face. A click opens the colour selector, and a colour chosen there replaces the shown
 * one.
 */
#include "framework/ui/ColorButton.h"

#include "framework/core/Translation.h"
#include "framework/ui/ColorSelector.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace mv {

ColorButton::ColorButton(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { selectColor(); });
    // Starting from an invalid colour sets the accessible description to the no-colour text.
    setColor(QColor());
}

void ColorButton::setColor(const QColor& color)
{
    m_color = color;
    // What a screen reader says instead of the swatch.
    setAccessibleDescription(m_color.isValid() ? m_color.name() : tr_("No colour"));
    update();
}

void ColorButton::selectColor()
{
    if (const std::optional<QColor> chosen = ColorSelector::choose(this, m_color))
        setColor(*chosen);
}

void ColorButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The text is cleared so the style draws only the bevel; the swatch takes the face.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    if (!m_color.isValid())
        return;
    // The swatch is set 2 pixels inside the contents area. The outline is shrunk by one pixel
    // because a one-pixel rectangle covers one pixel beyond its right and bottom edges.
    const QRect face
        = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 2, -2, -2);
    painter.fillRect(face, m_color);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawRect(face.adjusted(0, 0, -1, -1));
}

} // namespace mv
