/*
 * The impediment dialog's layout on the shared form rows. Row 0 holds the id and name. Row 1 holds
 * importance, creator and assignee, with Resolved beside them. Row 2 holds the three dates. The
 * notes fill the rest above the buttons.
 */
#include "layouts/ImpedimentEditLayout.h"

#include "layouts/EditFormRows.h"

using namespace mv;

namespace {
// Three rows of a label above its field, then the notes under their label.
constexpr int lineHeight = 19;
} // namespace

const LayoutTable& ImpedimentEditLayoutTable()
{
    // The Resolved box's top 60 is formFieldRow(1)'s top (20 + 40), level with row 1's fields. The
    // notes label at 124 is where formLabelRow(3) would start (4 + 120). The notes run from 140 to
    // 36 above the bottom, 8 above the 24-high buttons standing 4 from it. From the right, Help
    // covers 4 to 76, Cancel 80 to 152 and OK 156 to 228, each 4 apart.
    static const LayoutTable table { "ImpedimentEditLayout", QSize(532, 440),
        {
            { "dv___0", ControlKind::Label, "Impediment ID", { fromLeft(4, 80), formLabelRow(0) }, "m_id" },
            { "m_id", ControlKind::EditInt, "", { fromLeft(4, 80), formFieldRow(0) } },
            { "dv___2", ControlKind::Label, "Name", { stretched(92, 8), formLabelRow(0) }, "m_name" },
            { "m_name", ControlKind::EditString, "", { stretched(92, 4), formFieldRow(0) } },
            { "dv___4", ControlKind::Label, "Importance", { fromLeft(4, 100), formLabelRow(1) },
                "m_importance" },
            { "m_importance", ControlKind::EditDouble, "", { fromLeft(4, 104), formFieldRow(1) } },
            { "dv___6", ControlKind::Label, "Created By", { fromLeft(112, 116), formLabelRow(1) },
                "m_created_login_id" },
            { "m_created_login_id", ControlKind::DropList, "", { fromLeft(112, 140), formFieldRow(1) } },
            { "dv___8", ControlKind::Label, "Assigned To", { fromLeft(256, 136), formLabelRow(1) },
                "m_assigned_login_id" },
            { "m_assigned_login_id", ControlKind::DropList, "", { fromLeft(256, 140), formFieldRow(1) } },
            { "m_resolved", ControlKind::Option, "Resolved", { fromLeft(404, 124), fromTop(60, 16) } },
            { "dv___11", ControlKind::Label, "Entered", { fromLeft(4, 104), formLabelRow(2) },
                "m_date_entered" },
            { "m_date_entered", ControlKind::Other, "", { fromLeft(4, 104), formFieldRow(2) } },
            { "dv___13", ControlKind::Label, "Last Change", { fromLeft(112, 104), formLabelRow(2) },
                "m_date_last_change" },
            { "m_date_last_change", ControlKind::Other, "", { fromLeft(112, 104), formFieldRow(2) } },
            { "dv___15", ControlKind::Label, "Date Resolved", { fromLeft(220, 100), formLabelRow(2) },
                "m_date_resolved" },
            { "m_date_resolved", ControlKind::Other, "", { fromLeft(220, 104), formFieldRow(2) } },
            { "dv___17", ControlKind::Label, "Notes", { stretched(4, 8), fromTop(124, lineHeight) },
                "m_notes" },
            { "m_notes", ControlKind::Other, "", { stretched(4, 4), stretched(140, 36) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(156, 72), fromBottom(4, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(80, 72), fromBottom(4, 24) } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    return table;
}
