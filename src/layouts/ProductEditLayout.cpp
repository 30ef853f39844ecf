/*
 * Builds the product editor's layout once as a static table. The name and the story ID prefix
 * share the top rows, and the description stretches below them. The entries follow the control
 * order WithProductEditLayout hands to placeLayout.
 */
#include "layouts/ProductEditLayout.h"

using namespace mv;

const LayoutTable& ProductEditLayoutTable()
{
    // The prefix column is fromRight(4, 128), so it starts 132 from the right edge. The name's
    // right margin of 136 leaves a 4 gap between them. Only the prefix entry carries an extra text
    // after nullptr.
    static const LayoutTable table { "ProductEditLayout", QSize(484, 324),
        {
            { "dv___0", ControlKind::Label, "Name", { stretched(4, 136), fromTop(4, 19) }, "m_name" },
            { "m_name", ControlKind::EditString, "", { stretched(4, 136), fromTop(20, 19) } },
            { "dv___2", ControlKind::Label, "Story ID prefix", { fromRight(4, 128), fromTop(4, 19) },
                "m_code_prefix" },
            { "m_code_prefix", ControlKind::EditString, "", { fromRight(4, 128), fromTop(20, 19) }, nullptr,
                "This prefix is shown before story IDs of this product" },
            { "dv___4", ControlKind::Label, "Description", { stretched(4, 4), fromTop(44, 19) },
                "m_description" },
            { "m_description", ControlKind::Other, "", { stretched(4, 4), stretched(60, 36) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(156, 72), fromBottom(4, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(80, 72), fromBottom(4, 24) } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    return table;
}
