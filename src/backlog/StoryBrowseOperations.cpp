#include "backlog/AffectedSprints.h"
#include "backlog/StoryBrowse.h"
#include "backlog/StoryCloning.h"

#include "common/ConnectionLossWatch.h"
#include "db/DatabaseHelpers.h"
#include "db/SchemaIds.h"
#include "db/SchemaRecords.h"
#include "db/StatementBatch.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/Prompt.h"
#include "sprints/SprintBrowseDlg.h"

#include <algorithm>
#include <cstdint>

// The operations on the selected stories: delete, back to the product backlog,
// into a sprint, and clone. Each runs in one transaction on the default session;
// the statements of many rows go pipelined, a batch per round trip, except where a
// statement needs the answer of the one before it.

using namespace mv;
using namespace Qt::StringLiterals;

namespace {

// What returning stories' importances are raised by when no backlog story of any
// product has an importance.
constexpr double FirstBacklogImportance = 10;

Session& session()
{
    return Session::defaultSession();
}

void beginOperation()
{
    session().clearError();
    session().begin();
}

// Another user may have deleted the picked sprint while the picker was open: the
// stories would then belong to no sprint and show in no list. Its key is held until
// the commit, so a delete that comes later waits for the move and then takes the
// moved stories back to the backlog with the sprint's other stories.
bool holdPickedSprint(const Value& sprintId)
{
    const Value held
        = SelectSingleValue(SqlSelect(SPRINT_ID).from(SPRINT).where(SPRINT_ID == sprintId).forKeyShare());
    if (!held.isNull())
        return true;
    if (errorRollback(tr_("Error moving stories.")))
        return false;
    session().rollback();
    Prompt::warning(tr_("Error moving stories.") + u"&&"_s
        + tr_("The sprint was deleted by an other user, so no story was moved."));
    return false;
}

// Another user may have moved a story to another sprint since the list was read:
// that sprint's figure changes as well. The stories are held until the commit: a
// move still under way is waited for, or its sprint would be read as it was before
// and never recomputed, and no move can come between the read and the operation.
// A delete holds them as its delete will, so a save that holds a story's key (a new
// task) waits for the delete rather than both waiting for each other. False when the
// read failed (reported with the text and rolled back).
bool addSprintsTheStoriesAreIn(
    const SqlSet& storyIds, AffectedSprints& affected, const QString& errorText, bool deleting = false)
{
    SqlSelect select
        = SqlSelect(STORY_SPRINT_ID).from(STORY).where(in(STORY_ID, storyIds)).orderBy(STORY_SPRINT_ID);
    SqlCursor cursor;
    cursor.execute(deleting ? select.forUpdate() : select.forNoKeyUpdate());
    while (cursor.fetch())
        affected.Add(cursor[0]);
    return !errorRollback(errorText);
}

// The ids of the stories in the rows, in the rows' order; the sprints the list
// shows them in join the affected ones in the same order.
template <class Rows>
SqlSet storiesOfRows(const ListControl& list, const Rows& rows, AffectedSprints& affected)
{
    SqlSet storyIds;
    for (int row : rows) {
        affected.Add(list.get(row, STORY_SPRINT_ID));
        storyIds.add(list.key(row));
    }
    return storyIds;
}

} // namespace

bool StoryBrowse::ReadyForSelectedStories()
{
    if (!passesChangeGate())
        return false;
    if (m_array.selectedCount() == 0) {
        Prompt::warning(tr_("Select stories first."));
        return false;
    }
    // A reload would drop an order the user dragged but has not saved yet; one that
    // cannot be written stops the operation.
    return saveImportancesWhenPending();
}

bool StoryBrowse::CommitAndReload(const QString& errorText)
{
    if (!commitOrReport(errorText))
        return false;
    LoadData();
    runAfterChange();
    return true;
}

std::vector<std::string> StoryBrowse::deleteDependents(const Value& key)
{
    return { SqlDelete(TASK).where(TASK_STORY_ID == key).text() };
}

bool StoryBrowse::startDelete()
{
    // The sprints the rows were in as the list read them, then any sprint another
    // user has moved one of the stories to since: read before the stories go.
    m_sprintsOfDeleted = AffectedSprints();
    const std::vector<int> selected = m_array.selectedRows();
    // Last row first, as the delete goes.
    const std::vector<int> lastFirst(selected.rbegin(), selected.rend());
    const SqlSet storyIds = storiesOfRows(m_array, lastFirst, m_sprintsOfDeleted);
    return addSprintsTheStoriesAreIn(storyIds, m_sprintsOfDeleted, features().deleteErrorText, true);
}

bool StoryBrowse::finishDelete()
{
    return m_sprintsOfDeleted.Recalc();
}

void StoryBrowse::UnsetSprint()
{
    if (!ReadyForSelectedStories())
        return;
    const ConnectionLossWatch loss;
    beginOperation();
    if (!MoveToProductBacklog() || !CommitAndReload(tr_("Error moving stories.")))
        reloadAfterLoss(loss);
}

bool StoryBrowse::MoveToProductBacklog()
{
    // Over the backlog stories of every product, so the returning stories come first.
    const Value highest
        = SelectSingleValue(SqlSelect(maxOf(STORY_IMPORTANCE)).from(STORY).where(isNull(STORY_SPRINT_ID)));
    const Value raise = highest.isNull() ? Value(FirstBacklogImportance) : highest;
    AffectedSprints affected;
    return UpdateSelectedStories(
        tr_("Moving stories back to Product Backlog..."), affected, [&](const Value& key) {
            return SqlUpdate(STORY)
                .set(STORY_SPRINT_ID, SqlVal())
                .set(STORY_IMPORTANCE, STORY_IMPORTANCE + SqlVal(raise))
                .where(STORY_ID == key);
        });
}

bool StoryBrowse::UpdateSelectedStories(const QString& progressText, AffectedSprints& affected,
    const std::function<SqlUpdate(const Value&)>& update)
{
    const std::vector<int> selected = m_array.selectedRows();
    ProgressWindow progress(progressText, static_cast<int>(selected.size()));
    // Read before the first batch of updates goes out.
    if (!addSprintsTheStoriesAreIn(
            storiesOfRows(m_array, selected, affected), affected, tr_("Error moving stories.")))
        return false;
    StatementBatch batch([&](std::size_t sent) { progress.setPos(selected[sent - 1]); });
    for (int row : selected)
        batch.Add(update(m_array.key(row)));
    batch.Flush();
    return affected.Recalc();
}

void StoryBrowse::SetSprint()
{
    if (!ReadyForSelectedStories())
        return;
    // Picked before the transaction begins: the picker's own sprint editor saves in
    // transactions of its own, which must not end or join this one.
    SprintBrowseDlg picker(this);
    const Value sprintId = picker.Run(product_id);
    const ConnectionLossWatch loss;
    beginOperation();
    if (!MoveToSprint(sprintId) || !CommitAndReload(tr_("Error moving stories.")))
        reloadAfterLoss(loss);
}

bool StoryBrowse::MoveToSprint(const Value& sprintId)
{
    if (sprintId.isNull())
        return true;
    if (!holdPickedSprint(sprintId))
        return false;
    // The picked sprint is recomputed first, then the ones the stories leave.
    AffectedSprints affected;
    affected.Add(sprintId);
    return UpdateSelectedStories(tr_("Moving stories back to Sprint..."), affected, [&](const Value& key) {
        return SqlUpdate(STORY).set(STORY_SPRINT_ID, sprintId).where(STORY_ID == key);
    });
}

void StoryBrowse::CloneSelected()
{
    if (!ReadyForSelectedStories())
        return;
    ProgressWindow progress(tr_("Cloning stories..."));
    const ConnectionLossWatch loss;
    beginOperation();
    AffectedSprints affected;
    const std::vector<int> selected = m_array.selectedRows();
    std::vector<Value> ids;
    for (int row : selected)
        ids.push_back(m_array.key(row));
    // The clones go into the sprints their stories are in when they are read.
    if (!addSprintsTheStoriesAreIn(
            storiesOfRows(m_array, selected, affected), affected, tr_("Error cloning story."))) {
        reloadAfterLoss(loss);
        return;
    }
    const Value last = CloneStories(ids, progress);
    if (last.isNull() || !affected.Recalc()) {
        reloadAfterLoss(loss);
        return;
    }
    progress.close();
    if (CommitAndReload(tr_("Error cloning story.")))
        placeCursorOnKey(last);
    else
        reloadAfterLoss(loss);
}

Value StoryBrowse::CloneStories(const std::vector<Value>& ids, ProgressWindow& progress)
{
    StoryCloning cloning([&] { progress.step(); });
    const StoryCloning::Result result = cloning.Run(ids);
    if (result == StoryCloning::Result::Cloned)
        return cloning.LastId();
    if (result == StoryCloning::Result::Failed)
        return Value();
    // Another user's story raised a product's highest code while the codes were
    // counted on: start again, each code read just before its story is written.
    session().rollback();
    beginOperation();
    progress.setPos(0);
    Value last;
    for (const Value& id : ids) {
        last = CloneStory(id);
        if (last.isNull())
            return last;
        progress.step();
    }
    return last;
}

Value StoryBrowse::CloneStory(const Value& id)
{
    S_STORY story;
    SqlCursor cursor;
    const bool read = cursor.execute(SqlSelect(AsFields(story)).from(STORY).where(STORY_ID == id));
    // A failing select is reported as itself, with the statement; a story another
    // user has deleted meanwhile is simply not there.
    if (!read) {
        errorRollback(tr_("Unable to access database"));
        return Value();
    }
    if (!cursor.fetch(AsFields(story))) {
        session().rollback();
        Prompt::warning(tr_("Unable to access database"));
        return Value();
    }
    story.STORY_NAME = StoryCloning::CloneName(story.STORY_NAME);
    // Read inside the transaction, so it counts the clones inserted before this one.
    const std::int64_t code
        = StoryCloning::NextCode(SelectSingleValue(StoryCloning::HighestCodeSelect(story.STORY_PRODUCT_ID)));
    if (!StoryCloning::CodeFits(code))
        return Value();
    story.STORY_CODE = static_cast<int>(code);
    cursor.execute(SqlInsert::recordWithoutKey(AsFields(story)));
    const Value newId = LastInsertId(STORY, STORY_ID);
    if (errorRollback(tr_("Unable to save clone of story.")))
        return Value();
    // The source story's tasks are read before its tags are written (nothing in
    // between touches them), so the tag rows and the task copies go in one round trip.
    S_TASK task;
    TaskRecordList tasks;
    cursor.execute(StoryCloning::TasksSelect(task, id));
    while (cursor.fetch(AsFields(task)))
        tasks.Add(task);
    SqlPipeline writes;
    AddStoryTagStatements(writes, newId, story.STORY_TAG_IDS);
    const std::size_t tagStatements = writes.size();
    for (std::size_t i = 0; i < tasks.GetCount(); ++i)
        writes.add(StoryCloning::TaskCopyInsert(tasks[i], newId));
    writes.run();
    // A failed tag row is left to the commit to report, as are all failures of a
    // story without tasks; a failed task copy is reported here.
    const auto& outcomes = writes.outcomes();
    const bool tagsFailed
        = std::any_of(outcomes.begin(), outcomes.begin() + static_cast<std::ptrdiff_t>(tagStatements),
            [](const SqlStatementOutcome& outcome) { return !outcome.succeeded; });
    if (tasks.GetCount() == 0 || tagsFailed)
        return newId;
    if (errorRollback(tr_("Unable to save tasks of story.")))
        return Value();
    return newId;
}
