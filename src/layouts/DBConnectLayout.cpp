/*
 * Lays out the connection dialog. rowTop and fieldTop give each label and field its top, so the
 * four rows stay evenly spaced.
 */
#include "layouts/DBConnectLayout.h"

using namespace mv;

namespace {
// Each row: a label of 16 px, then its field of 19 px; rows are 40 px apart.
constexpr int rowTop(int row)
{
    // Row 1: the label starts at 64; row 3 at 144.
    return 24 + 40 * row;
}
constexpr int fieldTop(int row)
{
    // The 16-high label ends one unit before its field. Row 3's field runs from 161 to 180.
    return rowTop(row) + 17;
}
} // namespace

const LayoutTable& DBConnectLayoutTable()
{
    // The host field ends 104 from the right, 4 short of the 84-wide port (16 + 84 = 100). The
    // frame ends 40 above the bottom, at 188, 8 below the last field and 8 above the 24-high
    // buttons. Each label names its field last.
    static const LayoutTable table { "DBConnectLayout", QSize(400, 228),
        {
            { "dv___0", ControlKind::LabelBox, "Data required to connect to the database",
                { stretched(8, 8), stretched(8, 40) } },
            { "dv___1", ControlKind::Label, "Name or address of the server",
                { stretched(16, 104), fromTop(rowTop(0), 16) }, "m_host" },
            { "m_host", ControlKind::EditString, "", { stretched(16, 104), fromTop(fieldTop(0), 19) } },
            { "dv___3", ControlKind::Label, "Port", { fromRight(16, 84), fromTop(rowTop(0), 16) }, "m_port" },
            { "m_port", ControlKind::EditIntSpin, "", { fromRight(16, 84), fromTop(fieldTop(0), 19) } },
            { "dv___5", ControlKind::Label, "Database name", { stretched(16, 16), fromTop(rowTop(1), 16) },
                "m_dbname" },
            { "m_dbname", ControlKind::EditString, "", { stretched(16, 16), fromTop(fieldTop(1), 19) } },
            { "dv___7", ControlKind::Label, "Username", { stretched(16, 16), fromTop(rowTop(2), 16) },
                "m_user" },
            { "m_user", ControlKind::EditString, "", { stretched(16, 16), fromTop(fieldTop(2), 19) } },
            { "dv___9", ControlKind::Label, "Password", { stretched(16, 16), fromTop(rowTop(3), 16) },
                "m_password" },
            { "m_password", ControlKind::EditString, "", { stretched(16, 16), fromTop(fieldTop(3), 19) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(84, 72), fromBottom(8, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(8, 72), fromBottom(8, 24) } },
        } };
    return table;
}
