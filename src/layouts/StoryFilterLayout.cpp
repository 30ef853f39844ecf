/*
 * Fills the whole 484 by 44 area with the Filter box. Inside it, the mode list runs 4 to 228, the
 * value container runs from 232 to 68 before the right edge, and Show takes 8 + 56 = 64 from the
 * right.
 */
#include "layouts/StoryFilterLayout.h"

using namespace mv;

const LayoutTable& StoryFilterLayoutTable()
{
    static const LayoutTable table { "StoryFilterLayout", QSize(484, 44),
        {
            { "dv___0", ControlKind::LabelBox, "Filter", { stretched(0, 0), stretched(0, 0) } },
            { "m_filter_by", ControlKind::DropList, "", { fromLeft(4, 224), fromTop(16, 19) } },
            { "m_parent", ControlKind::Other, "", { stretched(232, 68), fromTop(16, 19) } },
            { "m_filter", ControlKind::Button, "Show", { fromRight(8, 56), fromTop(16, 20) } },
        } };
    return table;
}
