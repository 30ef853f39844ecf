#pragma once

#include "framework/chart/ChartAxis.h"
#include "framework/chart/ChartSeries.h"
#include "framework/chart/ChartTitleFit.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVector>

namespace mv {

// What a line chart shows, apart from how big it is drawn. Fonts are taken in pixels
// at scale 1 (a font sized in points is read at 96 dots per inch), so that the chart
// looks the same on screen, in a picture three times its size and on a printed page.
class ChartData {
public:
    ChartData();

    // The whole title gives way when the chart is too narrow for it.
    void setTitle(const QString& title) { setTitle(title, { 0, title.size() }); }
    // Only the shortenable part of the title gives way (see fitTitle).
    void setTitle(const QString& title, TextSpan shortenable)
    {
        m_title = title;
        m_titleShortenable = shortenable;
    }
    const QString& title() const { return m_title; }
    TextSpan titleShortenable() const { return m_titleShortenable; }
    void setTitleFont(const QFont& font) { m_titleFont = font; }
    const QFont& titleFont() const { return m_titleFont; }
    // Axis labels, tick labels and legend.
    void setTextFont(const QFont& font) { m_textFont = font; }
    const QFont& textFont() const { return m_textFont; }
    void setBackground(const QColor& color) { m_background = color; }
    const QColor& background() const { return m_background; }
    void setLegendShown(bool shown) { m_legendShown = shown; }
    bool legendShown() const { return m_legendShown; }

    ChartAxis& xAxis() { return m_xAxis; }
    const ChartAxis& xAxis() const { return m_xAxis; }
    ChartAxis& yAxis() { return m_yAxis; }
    const ChartAxis& yAxis() const { return m_yAxis; }

    // Returns the index of the new series: 0 for the first one added.
    int addSeries(const ChartSeries& series);
    void removeAllSeries() { m_series.clear(); }
    int seriesCount() const { return static_cast<int>(m_series.size()); }
    // The index must be below seriesCount().
    const ChartSeries& series(int index) const { return m_series.at(index); }
    ChartSeries& series(int index) { return m_series[index]; }

private:
    QString m_title;
    TextSpan m_titleShortenable;
    QFont m_titleFont;
    QFont m_textFont;
    QColor m_background = Qt::white;
    bool m_legendShown = true;
    ChartAxis m_xAxis;
    ChartAxis m_yAxis;
    QVector<ChartSeries> m_series;
};

} // namespace mv
