/*
 * Lists a product's sprints on the shared WorkItemPanel, which is set up by sprintListFeatures and
 * the columns from setUpColumns. LoadData should come before Insert, because addRecord passes the
 * product that LoadData kept on to SprintEdit. The constructor adds a Reports button and rebinds
 * the delete button and the context menu to this class's Delete and MenuBar. Delete hands
 * DeleteListRows a ListRowDeletion whose condition lets only sprints in planning be deleted.
 */
#include "sprints/SprintBrowse.h"

#include "common/ConvertSprintState.h"
#include "common/WorkItemColumns.h"
#include "db/ListDatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"
#include "framework/ui/Prompt.h"
#include "sprints/SprintEdit.h"
#include "sprints/SprintReportsDlg.h"

#include <QMenu>

namespace {

constexpr int SprintInPlanning = 0;

// Sets up the panel to use the sprint table keyed by SPRINT_ID, sorted by start date with the
// latest first.
WorkItemFeatures sprintListFeatures()
{
    WorkItemFeatures features;
    features.table = SPRINT;
    features.key = SPRINT_ID;
    features.defaultSort = SPRINT_DATE_START;
    features.defaultSortDescending = true;
    features.copyItemText = mv::tr_("Copy selected sprints to clipboard");
    features.deleteErrorText = mv::tr_("Error deleting selected records");
    // The same text for every count, as the users know it.
    features.deleteLeftoverText = [](int leftover) {
        return mv::fillFormat(
            mv::tr_("%d One of selected sprints can not be deleted,&because it is not in planning phase."),
            { QString::number(leftover) });
    };
    features.designSize = QSize(644, 312);
    return features;
}

} // namespace

SprintBrowse::SprintBrowse(QWidget* parent)
    : WorkItemPanel(sprintListFeatures(), parent)
{
    setObjectName(QStringLiteral("sprint_list"));
    m_reports.setText(mv::tr_("Reports"));
    m_reports.setToolTip(mv::tr_("Show, export or print reports on the selected Sprint"));
    placeRowButton(&m_reports, 248, 80);
    m_reports.setAction([this] { Reports(); });
    // The sprint rules of the delete and the "Reports" item replace the shared ones.
    m_button_delete.setAction([this] { Delete(); });
    m_array.setContextMenuBuilder([this](QMenu& menu) { MenuBar(menu); });
    setUpColumns();
}

SprintBrowse::~SprintBrowse() = default;

void SprintBrowse::setUpColumns()
{
    using Kind = mv::ListDisplayKind;
    // Columns marked HiddenAtStart begin hidden. The state column shows the stored number as text
    // through the sprint state converter.
    AddWorkItemColumns(m_array,
        {
            { SPRINT_NAME, "Name", 10 },
            { SPRINT_GOAL, "Sprint Goal", 5, Kind::Text, {}, HiddenAtStart },
            { SPRINT_DATE_START, "Start Date", 4, Kind::Date },
            { SPRINT_DATE_DEMO, "Demo Date", 4, Kind::Date },
            { SPRINT_MAN_DAYS_AVAILABLE, "Available Man-Days", 4, Kind::Number },
            { SPRINT_ESTIMATED_VELOCITY, "Estimated Velocity", 4, Kind::Number },
            { SPRINT_ACTUAL_VELOCITY, "Actual Velocity", 4, Kind::Number, {}, HiddenAtStart },
            { SPRINT_FOCUS_FACTOR, "Focus Factor", 4, Kind::Number, {}, HiddenAtStart },
            { SPRINT_NOTES, "Notes", 5, Kind::Text, {}, HiddenAtStart },
            { SPRINT_STATE, "State", 7, Kind::Text, ToConverter(GetSprintStateConvert()) },
        });
}

void SprintBrowse::LoadData(const mv::Value& productId)
{
    // Kept before loading, so that Insert passes this product to the editor even when the load
    // fails.
    product_id = productId;
    WorkItemPanel::LoadData(SPRINT_PRODUCT_ID == productId);
}

// The importance argument is not used, since a new sprint takes only the loaded product.
mv::Value SprintBrowse::addRecord(double)
{
    SprintEdit editor(this);
    return editor.Add(product_id);
}

bool SprintBrowse::editRecord(const mv::Value& key)
{
    SprintEdit editor(this);
    return editor.Edit(key);
}

bool SprintBrowse::hasOneCurrentRow() const
{
    // True with a cursor row and at most one row selected. Two or more selected rows give the
    // warning even when a cursor row exists.
    if (m_array.hasCursor() && m_array.selectedCount() < 2)
        return true;
    mv::Prompt::warning(mv::tr_("Select a record to edit."));
    return false;
}

void SprintBrowse::Reports()
{
    if (!hasOneCurrentRow())
        return;
    SprintReportsDlg dialog(this);
    dialog.Run(m_array.key(m_array.cursorRow()));
}

void SprintBrowse::Delete()
{
    // Set once the transaction has reached its commit: a delete that fails after that
    // was rolled back, and the list is read again rather than trusted.
    bool reachedCommit = false;
    ListRowDeletion deletion;
    deletion.table = SPRINT;
    // With the state in the condition, a sprint past planning matches no row and is not deleted.
    deletion.condition
        = [](const mv::Value& id) { return SPRINT_ID == id && SPRINT_STATE == SprintInPlanning; };
    // These statements null the sprint reference of the sprint's stories and tasks, so they leave
    // the sprint instead of blocking or sharing its delete.
    deletion.dependents = [](const mv::Value& id) {
        return std::vector<std::string> {
            mv::SqlUpdate(STORY).set(STORY_SPRINT_ID, mv::SqlVal()).where(STORY_SPRINT_ID == id).text(),
            mv::SqlUpdate(TASK).set(TASK_SPRINT_ID, mv::SqlVal()).where(TASK_SPRINT_ID == id).text(),
        };
    };
    // Always returns true, so it only records that the deletion got this far.
    deletion.closingWork = [&reachedCommit] {
        reachedCommit = true;
        return true;
    };
    deletion.commitErrorText = features().deleteErrorText;
    deletion.leftoverText = features().deleteLeftoverText;
    if (!DeleteListRows(m_array, deletion) && reachedCommit)
        Reload();
}

void SprintBrowse::MenuBar(QMenu& menu)
{
    const bool hasCursor = m_array.hasCursor();
    // Add is always enabled, while Edit, Delete and Reports need a cursor row. The copy item
    // appears only when rows are selected.
    addMenuItem(menu, mv::tr_("Add"), QKeySequence(Qt::Key_Insert), true, [this] { Insert(); });
    addMenuItem(menu, mv::tr_("Edit"), QKeySequence(Qt::Key_F2), hasCursor, [this] { Edit(); });
    addMenuItem(
        menu, mv::tr_("Delete\tDelete"), QKeySequence(Qt::Key_Delete), hasCursor, [this] { Delete(); });
    menu.addSeparator();
    addMenuItem(menu, mv::tr_("Reports"), QKeySequence(), hasCursor, [this] { Reports(); });
    if (m_array.selectedCount() > 0) {
        menu.addSeparator();
        addMenuItem(menu, features().copyItemText, QKeySequence(Qt::CTRL | Qt::Key_C), true,
            [this] { CopySelected(); });
    }
    ColumnsMenu(*menu.addMenu(mv::tr_("Visible Columns")));
}
