/*
 * Lays out the reports dialog: the tabs fill it down to 32 from the bottom, above the 28-high
 * button row. The "cancel" button is captioned "Close".
 */
#include "layouts/SprintReportsLayout.h"

using namespace mv;

const LayoutTable& SprintReportsLayoutTable()
{
    static const LayoutTable table { "SprintReportsLayout", QSize(792, 532),
        {
            { "m_tab", ControlKind::TabControl, "", { stretched(4, 4), stretched(4, 32) } },
            { "cancel", ControlKind::Button, "Close", { fromRight(80, 72), fromBottom(4, 24) } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    return table;
}
