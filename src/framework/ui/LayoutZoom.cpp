#include "framework/ui/LayoutZoom.h"

#include <QApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace mv {

namespace {

LayoutZoom& currentZoom()
{
    static LayoutZoom zoom;
    return zoom;
}

double factor(double measured, double designed)
{
    // A font that cannot be measured (no glyphs, no size) leaves the layouts as drawn.
    if (!std::isfinite(measured) || measured <= designed)
        return 1.0;
    return measured / designed;
}

int scaled(int units, double factor)
{
    return static_cast<int>(std::lround(units * factor));
}

AxisAnchor scaled(const AxisAnchor& units, double factor)
{
    return { units.kind, scaled(units.first, factor), scaled(units.second, factor) };
}

} // namespace

LayoutZoom::LayoutZoom(double horizontal, double vertical)
    : m_horizontal(horizontal)
    , m_vertical(vertical)
{
}

LayoutZoom LayoutZoom::forMetrics(double letterWidth, double lineHeight)
{
    return { factor(letterWidth, DesignLetterWidth), factor(lineHeight, DesignLineHeight) };
}

LayoutZoom LayoutZoom::forFont(const QFont& font)
{
    // All letters of both cases, so a font with unusually wide or narrow capitals
    // weighs in as the layouts' mixed-case texts do.
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QFontMetricsF metrics(font);
    return forMetrics(
        metrics.horizontalAdvance(letters) / static_cast<double>(letters.size()), metrics.height());
}

const LayoutZoom& LayoutZoom::current()
{
    return currentZoom();
}

void LayoutZoom::setCurrent(const LayoutZoom& zoom)
{
    currentZoom() = zoom;
}

void LayoutZoom::setUpForApplicationFont()
{
    setCurrent(forFont(QApplication::font()));
}

int LayoutZoom::x(int units) const
{
    return scaled(units, m_horizontal);
}

int LayoutZoom::y(int units) const
{
    return scaled(units, m_vertical);
}

QSize LayoutZoom::size(const QSize& units) const
{
    return { x(units.width()), y(units.height()) };
}

ControlRect LayoutZoom::rect(const ControlRect& units) const
{
    return { scaled(units.horizontal, m_horizontal), scaled(units.vertical, m_vertical) };
}

} // namespace mv
