/*
 * Builds the sprint dialog's layout table and then finishes the few controls the table cannot
 * configure. WithSprintEditLayout places the controls from the table first and then calls
 * setUpSprintEditControls with references to seven of them, so those settings apply to controls
 * already placed. The man-days field gets an event filter that switches its alignment with focus.
 * The three velocity and focus figures become display-only and right-aligned, each with a
 * translated tip.
 */
#include "layouts/SprintEditLayout.h"

#include "framework/core/Translation.h"

#include <QEvent>

using namespace mv;

namespace {

// The row of dates and figures: labels above, fields below.
constexpr int RowLabelTop = 172;
// The field row starts 16 below the label row. The wiki field ends at 148 + 19 = 167, so labels at
// 172 leave a 5 gap, and the tab control at 212 starts 5 below the fields' end at 207.
constexpr int RowFieldTop = 188;
constexpr int RowHeight = 19;

constexpr AxisAnchor rowLabel()
{
    return fromTop(RowLabelTop, RowHeight);
}
constexpr AxisAnchor rowField()
{
    return fromTop(RowFieldTop, RowHeight);
}

// Numbers read best right-aligned, but while the user types the text follows the caret.
class RightAlignedWhileUnfocused : public QObject {
public:
    // The filter is parented to the field, so Qt deletes it together with the field. The
    // constructor aligns once right away in case the field already has focus.
    explicit RightAlignedWhileUnfocused(QLineEdit& field)
        : QObject(&field)
        , m_field(field)
    {
        field.installEventFilter(this);
        align(field.hasFocus());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only focus changes of the watched field switch the alignment. Returning false lets every
        // event, these included, still reach the field.
        if (watched == &m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            align(event->type() == QEvent::FocusIn);
        return false;
    }

private:
    void align(bool focused) { m_field.setAlignment(focused ? Qt::AlignLeft : Qt::AlignRight); }

    QLineEdit& m_field;
};

// Turns a field into a read-only figure aligned right. A null tip leaves the tooltip untouched.
void makeComputedFigure(EditDouble& field, const char* tip)
{
    field.setDisplayOnly();
    field.setAlignment(Qt::AlignRight);
    if (tip)
        field.setToolTip(tr_(tip));
}

} // namespace

const LayoutTable& SprintEditLayoutTable()
{
    // Seven 104-wide columns, 4 apart, run the row from 4 to 864 of the 880 width. The wiki
    // field's right margin of 80 leaves 4 before the Go button. At 144 to 168, the button frames
    // the field's 148 to 167.
    static const LayoutTable table { "SprintEditLayout", QSize(880, 696),
        {
            { "dv___0", ControlKind::Label, "Name", { stretched(4, 4), fromTop(4, RowHeight) }, "m_name" },
            { "m_name", ControlKind::EditString, "", { stretched(4, 4), fromTop(20, RowHeight) } },
            { "dv___2", ControlKind::Label, "Sprint Goal", { stretched(4, 4), fromTop(44, RowHeight) },
                "m_goal" },
            { "m_goal", ControlKind::Other, "", { stretched(4, 4), fromTop(60, 68) } },
            { "dv___4", ControlKind::Label, "Wiki Page URL of this sprint",
                { stretched(4, 164), fromTop(132, RowHeight) }, "m_wiki_page_url" },
            { "m_wiki_page_url", ControlKind::EditString, "", { stretched(4, 80), fromTop(148, RowHeight) } },
            { "m_button_go_url", ControlKind::Button, "Go", { fromRight(4, 72), fromTop(144, 24) } },
            { "dv___7", ControlKind::Label, "State", { fromLeft(4, 208), rowLabel() }, "m_state" },
            { "m_state", ControlKind::DropList, "", { fromLeft(4, 212), rowField() } },
            { "dv___9", ControlKind::Label, "Start Date", { fromLeft(220, 104), rowLabel() },
                "m_date_start" },
            { "m_date_start", ControlKind::Other, "", { fromLeft(220, 104), rowField() } },
            { "dv___11", ControlKind::Label, "Demo Date", { fromLeft(328, 104), rowLabel() }, "m_date_demo" },
            { "m_date_demo", ControlKind::Other, "", { fromLeft(328, 104), rowField() } },
            { "dv___13", ControlKind::Label, "Available Man-Days", { fromLeft(436, 104), rowLabel() },
                "m_man_days_available" },
            { "m_man_days_available", ControlKind::EditDouble, "", { fromLeft(436, 104), rowField() } },
            { "dv___15", ControlKind::Label, "Estimated Velocity", { fromLeft(544, 104), rowLabel() },
                "m_estimated_velocity" },
            { "m_estimated_velocity", ControlKind::EditDouble, "", { fromLeft(544, 104), rowField() } },
            { "dv___17", ControlKind::Label, "Actual Velocity", { fromLeft(652, 76), rowLabel() },
                "m_actual_velocity" },
            { "m_actual_velocity", ControlKind::EditDouble, "", { fromLeft(652, 104), rowField() } },
            { "dv___19", ControlKind::Label, "Focus Factor", { fromLeft(760, 84), rowLabel() },
                "m_focus_factor" },
            { "m_focus_factor", ControlKind::EditDouble, "", { fromLeft(760, 104), rowField() } },
            { "m_tab", ControlKind::TabControl, "", { stretched(4, 4), stretched(212, 32) } },
            { "ok", ControlKind::Button, "&Ok", { fromRight(156, 72), fromBottom(4, 24) } },
            { "cancel", ControlKind::Button, "Cancel", { fromRight(80, 72), fromBottom(4, 24) } },
            { "m_help", ControlKind::Button, "Help", { fromRight(4, 72), fromBottom(4, 24) } },
        } };
    return table;
}

void setUpSprintEditControls(const SprintEditLayoutControls& controls)
{
    controls.name.setMaxCharacters(200);
    controls.goButton.setFocusPolicy(Qt::NoFocus);
    controls.dateStart.setToolTip(tr_("Start of planning the sprint"));
    // The filter is not kept anywhere, because its parent, the field, owns and deletes it.
    new RightAlignedWhileUnfocused(controls.manDaysAvailable);
    makeComputedFigure(controls.estimatedVelocity, "Sum of story points at start of sprint");
    makeComputedFigure(controls.actualVelocity, "Sum of completed story's points");
    makeComputedFigure(controls.focusFactor, "Calculated at closing the sprint");
}
