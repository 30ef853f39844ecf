/*
 * Places the product label and drop list on one row, touching at 80 (4 to 80, then 80 to 316),
 * with the tabs filling the window from 28 down.
 */
#include "layouts/MainWindowLayout.h"

using namespace mv;

const LayoutTable& MainWindowLayoutTable()
{
    static const LayoutTable table { "MainWindowLayout", QSize(584, 364),
        {
            { "dv___0", ControlKind::Label, "Product:", { fromLeft(4, 76), fromTop(4, 19) }, "m_product_id" },
            { "m_product_id", ControlKind::DropList, "", { fromLeft(80, 236), fromTop(4, 19) } },
            { "m_tab", ControlKind::TabControl, "", { stretched(4, 4), stretched(28, 4) } },
        } };
    return table;
}
