/*
 * Builds the story editor's layout table once, using named row offsets for its two label-and-field
 * rows and the two side-by-side texts. The entries follow the member order of WithStoryEditLayout,
 * which passes its controls to placeLayout in the same order. That is why the hours field comes
 * before the story points even though its label comes later.
 */
#include "layouts/StoryEditLayout.h"

using namespace mv;

namespace {
// Two rows of a label above its field, then the two texts under their labels.
constexpr int firstLabelTop = 4;
// Label rows are 40 apart, at 4 and 44, and each field row sits 16 below its label, at 20 and 60.
constexpr int firstFieldTop = 20;
constexpr int secondLabelTop = 44;
constexpr int secondFieldTop = 60;
constexpr int textLabelTop = 84;
// The texts span 100 to 272, and the Tasks box starts at 276, 4 below them.
constexpr int textTop = 100;
constexpr int textHeight = 172;
constexpr int lineHeight = 19;

// Each row helper pairs one of the top offsets above with the 19-high line.
constexpr AxisAnchor firstLabelRow()
{
    return fromTop(firstLabelTop, lineHeight);
}
constexpr AxisAnchor firstFieldRow()
{
    return fromTop(firstFieldTop, lineHeight);
}
constexpr AxisAnchor secondLabelRow()
{
    return fromTop(secondLabelTop, lineHeight);
}
constexpr AxisAnchor secondFieldRow()
{
    return fromTop(secondFieldTop, lineHeight);
}
} // namespace

// The Notes text takes 4 to 436, and How to Demo starts at 440. The task container sits inside the
// Tasks box: 4 further in at the sides, 12 below its top and 4 above its bottom.
const LayoutTable& StoryEditLayoutTable()
{
    // The Milestone label and field end at the same distance from the right: 16 + 120 = 132 + 4 =
    // 136, so their left edges meet. The name field's right margin of 140 stops it 4 short of
    // them. Tags run from 88 to 316, and the name starts at 320.
    static const LayoutTable table { "StoryEditLayout", QSize(860, 560),
        {
            { "dv___0", ControlKind::Label, "Story ID", { fromLeft(4, 80), firstLabelRow() }, "m_code" },
            { "m_code", ControlKind::EditInt, "", { fromLeft(4, 80), firstFieldRow() } },
            { "dv___2", ControlKind::Label, "Tags", { fromLeft(88, 216), firstLabelRow() }, "m_tag_ids" },
            { "m_tag_ids", ControlKind::Other, "", { fromLeft(88, 228), fromTop(firstFieldTop, 20) } },
            { "dv___4", ControlKind::Label, "Name", { stretched(320, 144), firstLabelRow() }, "m_name" },
            { "m_name", ControlKind::EditString, "", { stretched(320, 140), firstFieldRow() } },
            { "dv___6", ControlKind::Label, "Milestone", { fromRight(16, 120), firstLabelRow() },
                "m_milestone_id" },
            { "m_milestone_id", ControlKind::DropList, "", { fromRight(4, 132), firstFieldRow() } },
            { "dv___8", ControlKind::Label, "Story Points", { fromLeft(4, 76), secondLabelRow() },
                "m_points" },
            { "m_sum_of_task_hours_estimated", ControlKind::EditDouble, "",
                { fromLeft(164, 96), secondFieldRow() } },
            { "m_points", ControlKind::EditDouble, "", { fromLeft(4, 76), secondFieldRow() } },
            { "dv___11", ControlKind::Label, "Importance", { fromLeft(84, 76), secondLabelRow() },
                "m_importance" },
            { "m_importance", ControlKind::EditDouble, "", { fromLeft(84, 76), secondFieldRow() } },
            { "dv___13", ControlKind::Label, "Sum of Task Hours", { fromLeft(164, 96), secondLabelRow() },
                "m_sum_of_task_hours_estimated" },
            { "dv___14", ControlKind::Label, "Created By", { fromLeft(264, 116), secondLabelRow() },
                "m_created_login_id" },
            { "m_created_login_id", ControlKind::DropList, "", { fromLeft(264, 116), secondFieldRow() } },
            { "dv___16", ControlKind::Label, "Assigned To", { fromLeft(384, 136), secondLabelRow() },
                "m_assigned_login_id" },
            { "m_assigned_login_id", ControlKind::DropList, "", { fromLeft(384, 140), secondFieldRow() } },
            { "m_label_state", ControlKind::Label, "State", { fromLeft(528, 124), secondLabelRow() },
                "m_state" },
            { "m_state", ControlKind::DropList, "", { fromLeft(528, 124), secondFieldRow() } },
            { "m_label_date_done", ControlKind::Label, "Date Done", { fromLeft(656, 104), secondLabelRow() },
                "m_date_done" },
            { "m_date_done", ControlKind::Other, "", { fromLeft(656, 104), secondFieldRow() } },
            { "m_planned", ControlKind::Option, "Planned Story",
                { fromLeft(764, 96), fromTop(secondFieldTop, 16) } },
            { "dv___23", ControlKind::Label, "Notes",
                { stretched(4, 468), fromTop(textLabelTop, lineHeight) }, "m_notes" },
            { "m_notes", ControlKind::Other, "", { fromLeft(4, 432), fromTop(textTop, textHeight) } },
            { "dv___25", ControlKind::Label, "How to Demo",
                { stretched(440, 32), fromTop(textLabelTop, lineHeight) }, "m_how_to_demo" },
            { "m_how_to_demo", ControlKind::Other, "", { stretched(440, 4), fromTop(textTop, textHeight) } },
            { "dv___27", ControlKind::LabelBox, "Tasks", { stretched(4, 4), stretched(276, 36) } },
            { "m_task_browse_parent", ControlKind::Other, "", { stretched(8, 8), stretched(288, 40) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(156, 72), fromBottom(4, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(80, 72), fromBottom(4, 24) } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    // The table is a function-local static, initialized on the first call and shared by every
    // dialog built afterwards.
    return table;
}
