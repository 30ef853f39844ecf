/*
 * Builds, once, the static table that lays out the task editor at a design size of 692 by 544.
 * Each row names a control and gives its kind, caption and placement, and each label row ends with
 * the name of the field it captions. The first rows use formLabelRow and formFieldRow from
 * EditFormRows.h for their vertical places. Only the notes label has a fixed top, and it takes its
 * height from lineHeight. WithTaskEditLayout's constructor hands this table and its members,
 * listed in the same order, to placeLayout.
 */
#include "layouts/TaskEditLayout.h"

#include "layouts/EditFormRows.h"

using namespace mv;

namespace {
// Three rows of a label above its field, then the notes under their label.
constexpr int lineHeight = 19;
} // namespace

const LayoutTable& TaskEditLayoutTable()
{
    // The six columns of row 2 fill the design width exactly, each starting 4 after the one before
    // it ends. Hours takes 4 + 88 = 92, so importance starts at 96. Then 96 + 76 + 4 = 176, 176 +
    // 116 + 4 = 296, 296 + 140 + 4 = 440 and 440 + 140 + 4 = 584. The last column ends at 584 +
    // 104 = 688, leaving the same 4 to the width of 692. The notes stretch both ways, and their
    // bottom margin of 36 leaves room for the buttons, which end 4 + 24 = 28 from the bottom.
    static const LayoutTable table { "TaskEditLayout", QSize(692, 544),
        {
            { "dv___0", ControlKind::Label, "Story ID", { fromLeft(4, 80), formLabelRow(0) },
                "m_story_code" },
            { "m_story_code", ControlKind::EditInt, "", { fromLeft(4, 80), formFieldRow(0) } },
            { "dv___2", ControlKind::Label, "Story", { stretched(88, 96), formLabelRow(0) }, "m_story_name" },
            { "m_story_name", ControlKind::EditString, "", { stretched(88, 4), formFieldRow(0) } },
            { "dv___4", ControlKind::Label, "Name", { stretched(4, 96), formLabelRow(1) }, "m_name" },
            { "m_name", ControlKind::EditString, "", { stretched(4, 4), formFieldRow(1) } },
            { "dv___6", ControlKind::Label, "Hours Estimated", { fromLeft(4, 88), formLabelRow(2) },
                "m_hours_estimated" },
            { "m_hours_estimated", ControlKind::Other, "", { fromLeft(4, 88), formFieldRow(2) } },
            { "dv___8", ControlKind::Label, "Importance", { fromLeft(96, 76), formLabelRow(2) },
                "m_importance" },
            { "m_importance", ControlKind::EditDouble, "", { fromLeft(96, 76), formFieldRow(2) } },
            { "dv___10", ControlKind::Label, "Created By", { fromLeft(176, 116), formLabelRow(2) },
                "m_created_login_id" },
            { "m_created_login_id", ControlKind::DropList, "", { fromLeft(176, 116), formFieldRow(2) } },
            { "dv___12", ControlKind::Label, "Assigned To", { fromLeft(296, 136), formLabelRow(2) },
                "m_assigned_login_id" },
            { "m_assigned_login_id", ControlKind::DropList, "", { fromLeft(296, 140), formFieldRow(2) } },
            { "dv___14", ControlKind::Label, "State", { fromLeft(440, 128), formLabelRow(2) }, "m_state" },
            { "m_state", ControlKind::DropList, "", { fromLeft(440, 140), formFieldRow(2) } },
            { "dv___16", ControlKind::Label, "Date Closed", { fromLeft(584, 100), formLabelRow(2) },
                "m_date_closed" },
            { "m_date_closed", ControlKind::Other, "", { fromLeft(584, 104), formFieldRow(2) } },
            { "dv___18", ControlKind::Label, "Notes", { fromLeft(4, 600), fromTop(124, lineHeight) },
                "m_notes" },
            { "m_notes", ControlKind::Other, "", { stretched(4, 4), stretched(140, 36) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(156, 72), fromBottom(4, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(80, 72), fromBottom(4, 24) } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    return table;
}
