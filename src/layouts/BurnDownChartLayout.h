#pragma once

#include "framework/chart/LineChart.h"
#include "framework/ui/Button.h"
#include "framework/ui/LayoutTable.h"

// The burn-down panel: the chart over the whole panel, its four buttons in a row below.
const mv::LayoutTable& BurnDownChartLayoutTable();

struct BurnDownChartLayout__layid { };

template <class Base> class WithBurnDownChartLayout : public Base, public BurnDownChartLayout__layid {
public:
    mv::LineChart m_scatter;
    mv::Button m_print;
    mv::Button m_export_pdf;
    mv::Button m_export_png;
    mv::Button m_export_jpg;

protected:
    WithBurnDownChartLayout()
    {
        mv::placeLayout(*this, BurnDownChartLayoutTable(),
            { &m_scatter, &m_print, &m_export_pdf, &m_export_png, &m_export_jpg });
    }
};
