/*
 * Sets the default fonts, 11-pixel text and a bold 14-pixel title, and appends series, returning
 * each one's index.
 */
#include "framework/chart/ChartData.h"

namespace mv {

ChartData::ChartData()
{
    m_textFont.setPixelSize(11);
    m_titleFont.setPixelSize(14);
    m_titleFont.setBold(true);
}

int ChartData::addSeries(const ChartSeries& series)
{
    m_series.append(series);
    return seriesCount() - 1;
}

} // namespace mv
