/*
 * Hosts a work list read from the table given in WorkItemFeatures, with Add, Edit and Delete on
 * buttons, keys and a context menu, and reordering by drag when an importance column is set.
 * Record work goes to editRecord, addRecord, prepareDelete and the delete hooks; each change is
 * followed by a reload under the last LoadData condition. An enabled Save Importances button is
 * the sole mark of an unsaved dragged order: drops set it, loads and successful saves clear it.
 * Changes cut off by a lost connection trigger a reload.
 */
#include "common/WorkItemPanel.h"

#include "common/ConnectionFailure.h"
#include "common/ConnectionLossWatch.h"
#include "common/ListHelpers.h"
#include "common/WorkItemImportances.h"
#include "db/ListDatabaseHelpers.h"
#include "framework/core/Translation.h"
#include "framework/serial/ListBlock.h"
#include "framework/sql/Session.h"
#include "framework/ui/AnchorLayout.h"
#include "framework/ui/Prompt.h"
#include "framework/ui/list/ListDrop.h"

#include <QMenu>

#include <cstdint>
#include <unordered_map>

namespace {

// The buttons sit at 4, 84 and 164, so each 80-wide button starts where the previous one ends.
constexpr int RowButtonWidth = 80;

mv::ControlRect bottomRowRect(int x, int width)
{
    return { mv::fromLeft(x, width), mv::fromBottom(4, 24) };
}

mv::ControlRect listRect(int top)
{
    // The bottom value 28 equals the button row's 4 + 24, so the list ends where the buttons
    // begin.
    return { mv::stretched(4, 4), mv::stretched(top, 28) };
}

} // namespace

WorkItemPanel::WorkItemPanel(WorkItemFeatures features, QWidget* parent)
    : QWidget(parent)
    , m_features(std::move(features))
{
    // bindActions checks m_save_importances, which only buildLayout creates, so the order of these
    // calls matters.
    buildLayout();
    bindActions();
    setUpList();
}

WorkItemPanel::~WorkItemPanel() = default;

void WorkItemPanel::buildLayout()
{
    m_layout = new mv::AnchorLayout(this);
    m_layout->setDeclaredSize(m_features.designSize);
    m_layout->addControl(&m_array, listRect(4));
    m_button_insert.setText(mv::tr_("Add"));
    m_button_insert.setToolTip(mv::tr_("Add new comonent"));
    m_button_edit.setText(mv::tr_("Edit"));
    m_button_delete.setText(mv::tr_("Delete"));
    placeRowButton(&m_button_insert, 4, RowButtonWidth);
    placeRowButton(&m_button_edit, 84, RowButtonWidth);
    placeRowButton(&m_button_delete, 164, RowButtonWidth);
    // A negative position leaves m_save_importances null, and every later use checks it for null.
    if (m_features.saveImportancesX >= 0) {
        m_save_importances = new mv::Button(mv::tr_("Save Importances"), this);
        m_save_importances->setToolTip(mv::tr_("Save importance values (ordering) to database"));
        placeRowButton(m_save_importances, m_features.saveImportancesX, m_features.saveImportancesWidth);
    }
    resize(m_features.designSize);
}

void WorkItemPanel::bindActions()
{
    m_button_insert.setAction([this] { Add(); });
    m_button_edit.setAction([this] { Edit(); });
    m_button_delete.setAction([this] { Delete(); });
    m_array.setOnDoubleClick([this] { Edit(); });
    // Returning false tells the list the key was not used, so it can handle Enter itself.
    m_array.setOnEnter([this] {
        if (!editsOnEnter())
            return false;
        Edit();
        return true;
    });
    m_array.setContextMenuBuilder([this](QMenu& menu) { ContextMenu(menu); });
    // Without an importance column there is no drag handler, so rows cannot be reordered by hand.
    if (!m_features.importance.isNull()) {
        m_array.setOnDragStart([this] { return Drag(); });
        m_array.setOnDropped([this] { DropInsert(); });
    }
    if (m_save_importances) {
        m_save_importances->setAction([this] { SaveImportances(); });
        // Disabled until a drop produces an order, because hasPendingImportances reads this
        // enabled state.
        m_save_importances->setEnabled(false);
    }
}

void WorkItemPanel::setUpList()
{
    EnlargeLineHeight(m_array);
    // The key index is added before any column, so AddWorkItemColumns places its columns after it.
    m_array.addIndex(m_features.key);
    m_array.setMultiSelect(true);
}

void WorkItemPanel::placeRowButton(QWidget* button, int x, int width)
{
    m_layout->addControl(button, bottomRowRect(x, width));
    m_rowButtons.push_back(button);
}

// Moves only the list's top margin, leaving room for controls placed above it.
void WorkItemPanel::setListTopMargin(int top)
{
    m_layout->setControlRect(&m_array, listRect(top));
}

bool WorkItemPanel::LoadData(const mv::SqlBool& condition)
{
    // Stored so that Reload and every later change repeat the same filter.
    m_condition = condition;
    m_array.clear();
    // When defaultSort names no list column, columnOf is negative and the user's sort stays.
    if (const int sortColumn = m_array.listModel().columnOf(m_features.defaultSort); sortColumn >= 0)
        m_array.sortBy(sortColumn, m_features.defaultSortDescending);
    mv::Session::defaultSession().clearError();
    // The watch is taken before reloadConverters, so a connection lost while the converters are
    // read also counts as a failed load.
    const ConnectionLossWatch loss;
    reloadConverters();
    // Names read for the list that met a lost connection came back empty; the loss is the news.
    if (loss.lostSince() || !FillArray(m_array, loadSelect())) {
        mv::Prompt::warning(FailureMessage(mv::tr_("Error: Unable to load data from database.")));
        return false;
    }
    // Applies the current sort to the rows just filled.
    m_array.listModel().resort();
    if (m_array.rowCount() > 0) {
        if (m_array.focusPolicy() != Qt::NoFocus)
            m_array.setFocus(Qt::OtherFocusReason);
        m_array.setCursorRow(0);
    }
    // A load drops an order that was never saved.
    if (m_save_importances)
        m_save_importances->setEnabled(false);
    return true;
}

bool WorkItemPanel::Reload()
{
    // Repeats the last load's condition; before any LoadData this is whatever m_condition was
    // built with.
    return LoadData(m_condition);
}

mv::SqlSelect WorkItemPanel::loadSelect() const
{
    return mv::SqlSelect(ArrayColumns(m_array)).from(m_features.table).where(m_condition);
}

bool WorkItemPanel::passesChangeGate() const
{
    // Passes when gating is off or no before_change is set; otherwise the host's answer decides.
    return !m_features.changeGate || !before_change || before_change();
}

void WorkItemPanel::runAfterChange() const
{
    if (m_features.changeGate && after_change)
        after_change();
}

bool WorkItemPanel::hasPendingImportances() const
{
    return m_save_importances && m_save_importances->isEnabled();
}

bool WorkItemPanel::saveImportancesWhenPending()
{
    // True when nothing waits to be saved or the save succeeded; false stops the caller's change.
    return !hasPendingImportances() || SaveImportances();
}

void WorkItemPanel::placeCursorOnKey(const mv::Value& key)
{
    m_array.setCursorRow(m_array.findRow(key));
    // A row the list does not show leaves no cursor, and the row the load selected must
    // not stay selected: the next operation would act on a row nobody chose.
    if (!m_array.hasCursor())
        m_array.clearSelection();
}

void WorkItemPanel::Edit()
{
    if (!passesChangeGate())
        return;
    // Edit needs a cursor and fewer than two selected rows, so a single selected row or the cursor
    // row alone is accepted.
    if (!m_array.hasCursor() || m_array.selectedCount() >= 2) {
        mv::Prompt::warning(mv::tr_("Select a record to edit."));
        return;
    }
    // The key is taken first: a save that finds a record gone reloads the list under
    // the cursor. The reload after the editor would drop an order that could not be
    // written, so a failed save stops the edit.
    const mv::Value key = m_array.key(m_array.cursorRow());
    if (!saveImportancesWhenPending())
        return;
    const ConnectionLossWatch loss;
    // A failed editor triggers a reload only when the connection was lost meanwhile; a plain
    // refusal leaves the list as it is.
    if (!editRecord(key)) {
        reloadAfterLoss(loss);
        return;
    }
    Reload();
    runAfterChange();
    placeCursorOnKey(key);
}

void WorkItemPanel::Add()
{
    if (!passesChangeGate())
        return;
    if (!saveImportancesWhenPending())
        return;
    // A list without an importance column passes NullDouble, so the new record gets no importance.
    const double importance
        = m_features.importance.isNull() ? mv::NullDouble : NewRowImportance(m_array, m_features.importance);
    const ConnectionLossWatch loss;
    const mv::Value id = addRecord(importance);
    // A Null id means no record was added.
    if (id.isNull()) {
        reloadAfterLoss(loss);
        return;
    }
    Reload();
    runAfterChange();
    placeCursorOnKey(id);
}

void WorkItemPanel::Delete()
{
    // prepareDelete can stop the delete before anything is sent.
    if (!passesChangeGate() || !prepareDelete())
        return;
    const ConnectionLossWatch loss;
    if (DeleteListRows(m_array, rowDeletion()))
        runAfterChange();
    else
        reloadAfterLoss(loss);
}

// A change cut off by a lost connection was rolled back on the server, whatever the
// screen already showed of it (an editor's later steps, rows taken off the list).
void WorkItemPanel::reloadAfterLoss(const ConnectionLossWatch& loss)
{
    if (loss.lostSince())
        Reload();
}

mv::SqlBool WorkItemPanel::deleteCondition(const mv::Value& key) const
{
    return m_features.key == key;
}

ListRowDeletion WorkItemPanel::rowDeletion()
{
    ListRowDeletion deletion;
    deletion.table = m_features.table;
    // These lambdas refer to this panel, so the deletion must not be used after the panel is gone.
    deletion.condition = [this](const mv::Value& key) { return deleteCondition(key); };
    deletion.dependents = [this](const mv::Value& key) { return deleteDependents(key); };
    deletion.openingWork = [this] { return startDelete(); };
    deletion.closingWork = [this] { return finishDelete(); };
    deletion.commitErrorText = m_features.deleteErrorText;
    deletion.leftoverText = m_features.deleteLeftoverText;
    deletion.restoreCursor = m_features.deleteRestoresCursor;
    return deletion;
}

bool WorkItemPanel::isSortedByImportance() const
{
    const int column = m_array.listModel().columnOf(m_features.importance);
    // columnOf is negative when the importance is not a list column, which also counts as not
    // sorted.
    return column >= 0 && m_array.sortColumn() == column;
}

bool WorkItemPanel::Drag()
{
    if (m_features.importance.isNull())
        return false;
    // The drop renumbers rows in their shown order, which is the importance order only while the
    // list is sorted by importance.
    if (!isSortedByImportance()) {
        mv::Prompt::warning(m_features.dragRefusalText);
        return false;
    }
    return true;
}

void WorkItemPanel::DropInsert()
{
    // The sort direction is passed so the renumbering follows the order the rows are shown in.
    renumberImportances(m_array.listModel(), m_features.importance, m_array.isSortDescending());
    if (m_save_importances)
        m_save_importances->setEnabled(true);
    if (savesImportancesAfterDrop())
        SaveImportances();
}

bool WorkItemPanel::SaveImportances()
{
    const WorkItemImportanceSave save { m_features.table, m_features.key, m_features.importance,
        m_features.saveImportancesErrorText, m_features.cancelSavingRollsBack };
    const ConnectionLossWatch loss;
    const ImportanceSaveResult result = SaveWorkItemImportances(m_array, save);
    // A cancelled save rolled back and leaves the button enabled, so the order is still pending.
    if (result == ImportanceSaveResult::Cancelled)
        return false;
    // A vanished record, or a failure caused by a lost connection, means the screen no longer
    // matches the server, so the list is reloaded with the user's order kept.
    if (result == ImportanceSaveResult::RowGone
        || (result == ImportanceSaveResult::Failed && loss.lostSince())) {
        reloadKeepingPendingOrder();
        return false;
    }
    const bool saved = result == ImportanceSaveResult::Saved;
    // A failed save leaves the order on screen, still waiting to be written.
    if (m_save_importances)
        m_save_importances->setEnabled(!saved);
    return saved;
}

void WorkItemPanel::reloadKeepingPendingOrder()
{
    // With the server still out of reach a reload would only empty the list, and the
    // user's unsaved order with it: the rows stay as they are, the order still pending.
    if (m_save_importances && !serverAnswers())
        return;
    // Remembered by key, because the reload can move the row to another position.
    const mv::Value cursorKey = m_array.hasCursor() ? m_array.key(m_array.cursorRow()) : mv::Value();
    mv::ListModel& model = m_array.listModel();
    const int importance = model.indexOf(m_features.importance);
    // Keys are read as 64-bit integers, so this restoring assumes an integer key column.
    std::unordered_map<std::int64_t, mv::Value> ordered;
    for (int row = 0; row < model.rows(); ++row)
        ordered.emplace(model.key(row).toInt64(), model.value(row, importance));
    // If the reload fails, the remembered order is not reapplied.
    if (!Reload())
        return;
    // Only a list that can hold an unsaved order keeps the user's; the rows other
    // users added meanwhile stand by their stored importance among them.
    if (m_save_importances) {
        // For example, a row the user dragged to importance 3 gets 3 back, while a row another
        // user added keeps its stored value.
        model.fillIndex(importance, [&](int row) {
            const auto found = ordered.find(model.key(row).toInt64());
            return found == ordered.end() ? model.value(row, importance) : found->second;
        });
        // Re-sorts so the rows follow the restored importances, and marks the order as pending
        // again.
        model.resort();
        m_save_importances->setEnabled(true);
    }
    if (cursorKey.isNull())
        return;
    if (const int row = m_array.findRow(cursorKey); row >= 0)
        m_array.setCursorRow(row);
}

bool WorkItemPanel::serverAnswers()
{
    mv::Session& session = mv::Session::defaultSession();
    // The error is cleared before and after the probe, so its failure leaves no error for later
    // messages to report.
    session.clearError();
    const bool answered = static_cast<bool>(session.run("select 1"));
    session.clearError();
    return answered;
}

bool WorkItemPanel::Accept()
{
    // Child controls are checked only while the panel is shown and enabled.
    if (isVisible() && isEnabled() && !mv::acceptWidgetTree(*this))
        return false;
    if (!hasPendingImportances() || m_features.leaveCheckText.isEmpty())
        return true;
    switch (mv::Prompt::yesNoCancel(m_features.leaveCheckText)) {
    case mv::PromptAnswer::Yes:
        // Yes leaves only if the save succeeds; No leaves and drops the order; Cancel stays.
        return SaveImportances();
    case mv::PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

void WorkItemPanel::Serialize(mv::SerialStream& stream)
{
    // The same code stores and loads: the current state is read first so storing writes it, and a
    // load overwrites it.
    mv::ListHeaderState state = m_array.getHeaderState();
    mv::serializeListBlock(stream, state);
    // A broken stream leaves the header as it was.
    if (stream.isLoading() && !stream.isError())
        m_array.applyHeaderState(state);
}

void WorkItemPanel::CopySelection()
{
    CopyToClipboard(m_array, true);
}

void WorkItemPanel::addMenuItem(
    QMenu& menu, const QString& text, const QKeySequence& key, bool enabled, std::function<void()> run)
{
    QAction* action = menu.addAction(text);
    action->setShortcut(key);
    action->setEnabled(enabled);
    // The panel is the connection's context, so the action does nothing once the panel is
    // destroyed.
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
}

void WorkItemPanel::ContextMenu(QMenu& menu)
{
    const bool hasCursor = m_array.hasCursor();
    // Add is always enabled, while Edit and Delete need a cursor row.
    addMenuItem(menu, mv::tr_("Add"), QKeySequence(Qt::Key_Insert), true, [this] { Add(); });
    addMenuItem(menu, mv::tr_("Edit"), QKeySequence(Qt::Key_F2), hasCursor, [this] { Edit(); });
    addMenuItem(
        menu, mv::tr_("Delete\tDelete"), QKeySequence(Qt::Key_Delete), hasCursor, [this] { Delete(); });
    addOwnMenuItems(menu);
    // Copy appears only when rows are selected.
    if (m_array.selectedCount() > 0) {
        menu.addSeparator();
        addMenuItem(menu, m_features.copyItemText, QKeySequence(Qt::CTRL | Qt::Key_C), true,
            [this] { CopySelection(); });
    }
    VisibleColumnsMenu(*menu.addMenu(mv::tr_("Visible Columns")));
}

void WorkItemPanel::VisibleColumnsMenu(QMenu& menu)
{
    for (int column = 0; column < m_array.columnTotal(); ++column) {
        const bool visible = m_array.isColumnVisible(column);
        QAction* action = menu.addAction(m_array.listModel().column(column).header);
        action->setCheckable(true);
        action->setChecked(visible);
        // The state is captured when the menu is built, so a click always shows the column if it
        // was hidden and hides it if it was shown.
        connect(action, &QAction::triggered, this,
            [this, column, visible] { ShowColumn(m_array, column, !visible); });
    }
}
