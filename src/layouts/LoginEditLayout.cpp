/*
 * Describes the login editor's twelve controls as one static table, each entry giving a name, a
 * control kind, a caption and a horizontal and a vertical anchor. The entries follow the order in
 * which WithLoginEditLayout passes the same controls to placeLayout, so change the two together.
 */
#include "layouts/LoginEditLayout.h"

using namespace mv;

namespace {
// One role per line inside the box.
constexpr AxisAnchor roleLine(int line)
{
    return fromTop(104 + 20 * line, 16);
}
constexpr AxisAnchor roleColumn()
{
    return stretched(12, 12);
}
} // namespace

const LayoutTable& LoginEditLayoutTable()
{
    static const LayoutTable table { "LoginEditLayout", QSize(452, 236),
        {
            { "dv___0", ControlKind::Label, "Username", { stretched(4, 4), fromTop(4, 19) }, "m_username" },
            { "m_username", ControlKind::EditString, "", { stretched(4, 4), fromTop(20, 19) } },
            { "dv___2", ControlKind::Label, "Real Name", { stretched(4, 4), fromTop(44, 19) }, "m_realname" },
            { "m_realname", ControlKind::EditString, "", { stretched(4, 4), fromTop(60, 19) } },
            { "dv___4", ControlKind::LabelBox, "Roles", { stretched(4, 4), fromTop(84, 104) } },
            { "m_productowner", ControlKind::Option, "Product owner", { roleColumn(), roleLine(0) } },
            { "m_scrummaster", ControlKind::Option, "Scrum master", { roleColumn(), roleLine(1) } },
            { "m_developer", ControlKind::Option, "Developer", { roleColumn(), roleLine(2) } },
            { "m_admin", ControlKind::Option, "Admin", { roleColumn(), roleLine(3) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(156, 72), fromBottom(4, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(80, 72), fromBottom(4, 24) } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    return table;
}
