/*
 * Builds, once, the static table that lays out the tag editor at a design size of 280 by 340. Each
 * row gives a control's name, kind, caption and horizontal and vertical placement, and each label
 * row ends with the name of the control it captions. WithTagEditLayout's constructor passes this
 * table to placeLayout together with its members' addresses.
 */
#include "layouts/TagEditLayout.h"

using namespace mv;

const LayoutTable& TagEditLayoutTable()
{
    // The three buttons are 72 wide and sit 4 apart from the right edge: Help at 4, Cancel at 4 +
    // 72 + 4 = 80, and Ok at 80 + 72 + 4 = 156.
    static const LayoutTable table { "TagEditLayout", QSize(280, 340),
        {
            { "dv___0", ControlKind::Label, "Name", { stretched(4, 4), fromTop(4, 19) }, "m_name" },
            { "m_name", ControlKind::EditString, "", { stretched(4, 4), fromTop(20, 19) } },
            { "dv___2", ControlKind::Label, "Ink", { fromLeft(4, 128), fromTop(44, 19) }, "m_ink" },
            { "m_ink", ControlKind::Other, "", { fromLeft(4, 104), fromTop(60, 24) } },
            { "dv___4", ControlKind::Label, "Paper", { fromLeft(4, 128), fromTop(88, 19) }, "m_paper" },
            { "m_paper", ControlKind::Other, "", { fromLeft(4, 104), fromTop(104, 24) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(156, 72), fromBottom(4, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(80, 72), fromBottom(4, 24) } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    return table;
}
