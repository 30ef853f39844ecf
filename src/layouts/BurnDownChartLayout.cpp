/*
 * Places the burn-down panel: the chart stretched 4 units from each side and 28 from the bottom,
 * above a strip where the four 80-wide buttons stand in a row.
 */
#include "layouts/BurnDownChartLayout.h"

using namespace mv;

namespace {
// Left edges 4, 84, 164 and 244 make the buttons touch.
ControlRect buttonAt(int left)
{
    return { fromLeft(left, 80), fromBottom(4, 24) };
}
} // namespace

const LayoutTable& BurnDownChartLayoutTable()
{
    static const LayoutTable table { "BurnDownChartLayout", QSize(484, 296),
        {
            { "m_scatter", ControlKind::Other, "", { stretched(4, 4), stretched(4, 28) } },
            { "m_print", ControlKind::Button, "Print", buttonAt(4) },
            { "m_export_pdf", ControlKind::Button, "Export PDF", buttonAt(84) },
            { "m_export_png", ControlKind::Button, "Export PNG", buttonAt(164) },
            { "m_export_jpg", ControlKind::Button, "Export JPG", buttonAt(244) },
        } };
    return table;
}
