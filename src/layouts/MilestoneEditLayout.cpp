/*
 * Lays out the milestone editor as a static table whose entries follow the control order
 * WithMilestoneEditLayout passes to placeLayout.
 */
#include "layouts/MilestoneEditLayout.h"

using namespace mv;

const LayoutTable& MilestoneEditLayoutTable()
{
    // The description keeps 36 from the bottom. The buttons take the bottom 4 + 24 = 28, which
    // leaves an 8 gap above them.
    static const LayoutTable table { "MilestoneEditLayout", QSize(400, 240),
        {
            { "dv___0", ControlKind::Label, "Name", { stretched(4, 4), fromTop(4, 19) }, "m_name" },
            { "m_name", ControlKind::EditString, "", { stretched(4, 4), fromTop(20, 19) } },
            { "dv___2", ControlKind::Label, "Description", { stretched(4, 4), fromTop(44, 19) },
                "m_description" },
            { "m_description", ControlKind::Other, "", { stretched(4, 4), stretched(60, 36) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(156, 72), fromBottom(4, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(80, 72), fromBottom(4, 24) } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    return table;
}
