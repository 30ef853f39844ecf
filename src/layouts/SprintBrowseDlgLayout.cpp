/*
 * Puts the hosted browse container over the whole dialog, edge to edge at the top and sides. It
 * stops 36 above the bottom, so the 28-high button strip keeps an 8 gap.
 */
#include "layouts/SprintBrowseDlgLayout.h"

using namespace mv;

const LayoutTable& SprintBrowseDlgLayoutTable()
{
    static const LayoutTable table { "SprintBrowseDlgLayout", QSize(708, 320),
        {
            { "m_browse_parent", ControlKind::Other, "", { stretched(0, 0), stretched(0, 36) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(156, 72), fromBottom(4, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(80, 72), fromBottom(4, 24) } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    return table;
}
