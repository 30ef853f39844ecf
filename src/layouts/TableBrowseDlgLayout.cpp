/*
 * Lays out the shared list dialog: the list itself, a left-hand row of Add, Edit and Delete, and
 * the Ok, Cancel and Help row at the bottom right.
 */
#include "layouts/TableBrowseDlgLayout.h"

using namespace mv;

namespace {
// The list buttons sit 8 above the dialog buttons' 4 + 24 = 28. The list's bottom margin of 60 =
// 36 + 24 ends it just where they begin, and the three 80-wide buttons touch at 84 and 164.
constexpr AxisAnchor listButtonRow()
{
    return fromBottom(36, 24);
}
constexpr AxisAnchor dialogButtonRow()
{
    return fromBottom(4, 24);
}
} // namespace

const LayoutTable& TableBrowseDlgLayoutTable()
{
    static const LayoutTable table { "TableBrowseDlgLayout", QSize(516, 352),
        {
            { "m_array", ControlKind::Other, "", { stretched(4, 4), stretched(4, 60) } },
            { "m_button_insert", ControlKind::Button, "Add", { fromLeft(4, 80), listButtonRow() }, nullptr,
                "Add new row" },
            { "m_button_edit", ControlKind::Button, "Edit", { fromLeft(84, 80), listButtonRow() } },
            { "m_button_delete", ControlKind::Button, "Delete", { fromLeft(164, 80), listButtonRow() } },
            { "ok", ControlKind::Button, "Ok", { fromRight(156, 72), dialogButtonRow() } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(80, 72), dialogButtonRow() } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), dialogButtonRow() } },
        } };
    return table;
}
