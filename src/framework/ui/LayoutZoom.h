#pragma once

#include "framework/ui/ControlRect.h"

#include <QSize>

class QFont;

namespace mv {

// Layout units are pixels of the small desktop font the layouts were drawn for. On a
// desktop with a larger font the same numbers would cut the texts off, so every layout
// is placed at a zoom: the ratio of the desktop font's letter width (horizontally) and
// line height (vertically) to that design font's. A zoom never goes below 1: a smaller
// font keeps the layouts at their design size, where the texts fit anyway.
class LayoutZoom {
public:
    // The design font's metrics: the average advance of the letters a-z and A-Z, and the
    // height of a line of text (ascent plus descent), in pixels. They are those of a small
    // desktop sans-serif (about 8 points at 96 dpi); the tightest labels of the layouts
    // ("Actual Velocity" in 76 units) hold their text only with letters no wider than that.
    static constexpr double DesignLetterWidth = 6.0;
    static constexpr double DesignLineHeight = 13.0;

    LayoutZoom() = default;

    static LayoutZoom forMetrics(double letterWidth, double lineHeight);
    static LayoutZoom forFont(const QFont& font);

    // The zoom every layout is placed at; 1:1 until the program sets it at start-up.
    static const LayoutZoom& current();
    static void setCurrent(const LayoutZoom& zoom);
    // Sets the current zoom from the application's font; the program calls it once at start.
    static void setUpForApplicationFont();

    double horizontal() const { return m_horizontal; }
    double vertical() const { return m_vertical; }

    int x(int units) const;
    int y(int units) const;
    QSize size(const QSize& units) const;
    ControlRect rect(const ControlRect& units) const;

    bool operator==(const LayoutZoom&) const = default;

private:
    LayoutZoom(double horizontal, double vertical);

    double m_horizontal = 1.0;
    double m_vertical = 1.0;
};

} // namespace mv
