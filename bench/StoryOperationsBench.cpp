/*
 * Measures the operations on a selection of stories: moving a block into a sprint and back,
 * deleting a block or spread rows, and cloning part of the big sprint. Every measurement goes
 * through measureOperation, which times the operation while capturing the statements it sends,
 * runs a put-back step, then replays those statements in psql and in the floor. The sprint moves
 * have empty put-back steps because the move back out restores what the move in took, so within
 * each run the move in must be measured before the move back. The deletes copy the selected rows
 * aside before timing and put them back; the clone put-back deletes the clones.
 */
#include "StoryOperationsBench.h"

#include "BenchClock.h"
#include "BenchContext.h"
#include "BenchFailure.h"
#include "ModalAnswer.h"
#include "StatementReplay.h"

#include "backlog/StoryBrowse.h"
#include "framework/ui/PromptSeam.h"
#include "sprints/SprintBrowse.h"
#include "sprints/SprintBrowseDlg.h"

#include <QItemSelection>
#include <QItemSelectionModel>

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr double FloorTarget = 1.2;
// Caps on the rows an operation touches; std::min below lowers them for a smaller backlog or big
// sprint.
constexpr int MovedStories = 10000;
constexpr int ClonedStories = 1000;
// One selected row in every ten for the spread delete: a backlog of 50,000 rows gives 5,000 spread
// rows, and one of 200,000 rows gives 20,000, capped at 10,000.
constexpr int SpreadSpacing = 10;

// Times one operation with its statements captured, then replays them in psql and
// the floor, each rolled back after the database has been put back.
void measureOperation(const BenchContext& context, BenchFigure& figure,
    const std::function<void()>& operation, const std::function<void()>& putBack)
{
    // Declared outside the inner block so the replays below still have the statements after the
    // capture and the clock are gone.
    std::vector<std::string> sent;
    {
        const StatementCapture capture;
        const BenchClock clock;
        operation();
        // The time is read as soon as the operation returns, so reading the captured statements is
        // not part of it.
        figure.program.push_back(clock.milliseconds());
        sent = capture.work();
    }
    // Runs after the clock is read, so this check is not part of the program's time.
    RequireNoMessageBox(figure.title);
    // The put-back runs before the replays, so the replayed statements meet the same rows the
    // timed operation met.
    putBack();
    figure.psql.push_back(PsqlReplay(context, sent, false));
    figure.floor.push_back(context.floor.pipelined(sent, false));
}

// Selects `count` rows, one every `spacing` rows from the top, and returns their
// ids as an SQL list. A block is one range, as a click and a shift-click select it;
// spread rows are a range each, as clicks with Ctrl select them.
std::string selectRows(mv::ListControl& list, int count, int spacing)
{
    // The keys are read before the selection is made, from rows 0, spacing, 2*spacing and so on:
    // count 3 with spacing 10 reads rows 0, 10 and 20 and gives "a,b,c". The list must have at
    // least (count-1)*spacing+1 rows.
    std::string keys;
    for (int i = 0; i < count; ++i)
        keys += (i ? "," : "") + list.key(i * spacing).toString();
    // With spacing 1 the rows are contiguous, so one span from 0 to count selects them all.
    if (spacing == 1) {
        list.selectSpan({ 0, count });
        return keys;
    }
    // Each spread row becomes a separate range from its first column to its last.
    QItemSelection selection;
    const int lastColumn = list.columnTotal() - 1;
    for (int i = 0; i < count; ++i)
        selection.select(list.model()->index(i * spacing, 0), list.model()->index(i * spacing, lastColumn));
    // ClearAndSelect drops any earlier selection, and Rows widens each range to whole rows.
    list.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return keys;
}

// figure.rows holds how many stories to delete, and spacing chooses a block (1) or spread rows.
// Each run reloads the backlog, selects, copies the rows aside, then times Delete.
BenchFigure measureDelete(const BenchContext& context, BenchFigure figure, int spacing)
{
    const int deleted = int(figure.rows);
    StoryBrowse backlog;
    backlog.InitProductBacklog();
    ShowForBench(backlog);
    for (int run = 0; run < context.options.runs; ++run) {
        Require(backlog.ShowProductBacklog(context.data.backlogProduct), "the backlog did not load");
        const std::string keys = selectRows(backlog.m_array, deleted, spacing);
        // The copy is made before measureOperation, so it is not timed. The table name is fixed,
        // so the put-back's DROP must run before the next run's CREATE.
        context.floor.sequential(
            { "CREATE TABLE bench_deleted AS SELECT * FROM story WHERE story_id IN (" + keys + ")" }, true);
        measureOperation(
            context, figure,
            [&] {
                // The question before a delete is answered with OK, as a user would.
                mv::PromptSeam* seam = mv::PromptSeam::active();
                // The answer is queued before Delete, so the question is answered without waiting
                // for a user.
                seam->queue(mv::PromptAnswer::Ok);
                backlog.Delete();
                // Exactly one question must have been shown, and it must be the expected one.
                Require(seam->shown().size() == 1 && seam->shown().front().expected,
                    "the delete was not asked about");
                // Cleared so that the next run counts only its own questions.
                seam->clear();
            },
            [&] {
                context.floor.sequential(
                    { "INSERT INTO story SELECT * FROM bench_deleted", "DROP TABLE bench_deleted" }, true);
            });
        // The put-back has already restored the rows in the database, but the list is not
        // reloaded, so it must still be short by exactly the deleted count.
        Require(
            backlog.m_array.rowCount() == context.data.backlogRows - deleted, "the stories were not deleted");
    }
    return figure;
}

} // namespace

std::vector<BenchFigure> MeasureSprintMoves(const BenchContext& context)
{
    // With a backlog of 4,000 rows, all 4,000 are moved.
    const int moved = std::min(MovedStories, context.data.backlogRows);
    BenchFigure into { "move_10k_into_sprint", "move 10k stories into a sprint", moved, "ms", {}, {},
        std::nullopt, {}, FloorTarget, std::nullopt };
    BenchFigure back { "move_10k_back_to_backlog", "move 10k stories back to the backlog", moved, "ms", {},
        {}, std::nullopt, {}, FloorTarget, std::nullopt };
    const mv::Value product = context.data.backlogProduct;
    const mv::Value sprint = context.data.moveSprint;

    StoryBrowse backlog;
    backlog.InitProductBacklog();
    ShowForBench(backlog);
    StoryBrowse sprintList;
    sprintList.InitSprintBacklog();
    ShowForBench(sprintList);
    for (int run = 0; run < context.options.runs; ++run) {
        Require(backlog.ShowProductBacklog(product), "the backlog did not load");
        // The first moved rows are selected before timing, so the selection is not part of the
        // time.
        backlog.m_array.selectSpan({ 0, moved });
        measureOperation(
            context, into,
            [&] {
                // The sprint picker is answered inside the timed operation: its cursor is put on
                // the move sprint's row and OK is clicked.
                const ModalAnswer<SprintBrowseDlg> pick([&](SprintBrowseDlg& picker) {
                    picker.Browse().m_array.setCursorRow(picker.Browse().m_array.findRow(sprint));
                    picker.ok.click();
                });
                backlog.SetSprint();
                Require(pick.seen(), "the sprint picker did not open");
            },
            [] {});
        Require(backlog.m_array.rowCount() == context.data.backlogRows - moved,
            "the stories did not leave the backlog");

        // Loaded outside the timing. The sprint must then hold exactly the moved rows, so it has
        // to be empty before the move in.
        Require(sprintList.ShowSprintBacklog(product, sprint) && sprintList.m_array.rowCount() == moved,
            "the stories did not reach the sprint");
        sprintList.m_array.selectSpan({ 0, moved });
        measureOperation(
            context, back, [&] { sprintList.UnsetSprint(); }, [] {});
        Require(sprintList.m_array.rowCount() == 0, "the stories did not leave the sprint");
    }
    return { into, back };
}

std::vector<BenchFigure> MeasureDelete(const BenchContext& context)
{
    // The block delete takes up to 10,000 rows from the top of the backlog.
    const int deleted = std::min(MovedStories, context.data.backlogRows);
    // The spread rows stand apart as a selection made after a sort or by hand does:
    // each is a run of its own, and the list takes thousands of runs out at once.
    // A small backlog gives fewer of them, still spread.
    const int spread = std::max(1, std::min(MovedStories, context.data.backlogRows / SpreadSpacing));
    return { measureDelete(context,
                 { "delete_10k", "delete 10k stories", deleted, "ms", {}, {}, std::nullopt, {}, FloorTarget,
                     std::nullopt },
                 1),
        measureDelete(context,
            { "delete_10k_spread", "delete 10k stories spread through the backlog", spread, "ms", {}, {},
                std::nullopt, {}, FloorTarget, std::nullopt },
            SpreadSpacing) };
}

BenchFigure MeasureClone(const BenchContext& context)
{
    // Both the cap and the row count come from the big sprint, so a sprint of 600 rows clones all
    // 600.
    const int cloned = std::min(ClonedStories, context.data.bigSprintRows);
    BenchFigure figure { "clone_1k", "clone 1k stories with tasks and tags", cloned, "ms", {}, {},
        std::nullopt, {}, FloorTarget, std::nullopt };
    StoryBrowse sprintList;
    sprintList.InitSprintBacklog();
    ShowForBench(sprintList);
    for (int run = 0; run < context.options.runs; ++run) {
        Require(sprintList.ShowSprintBacklog(context.data.backlogProduct, context.data.bigSprint)
                && sprintList.m_array.rowCount() == context.data.bigSprintRows,
            "the big sprint did not load");
        sprintList.m_array.selectSpan({ 0, cloned });
        measureOperation(
            context, figure, [&] { sprintList.CloneSelected(); },
            [&] {
                // Removes every story, task and story tag whose story id is at or above the lowest
                // id of a story named 'Clone of ...'. Rows with such ids are removed even when
                // they are not clones, so this depends on the clones having the highest story ids.
                // Tasks and tags are deleted before their stories.
                const std::string first
                    = "(SELECT min(story_id) FROM story WHERE story_name LIKE 'Clone of %')";
                context.floor.sequential({ "DELETE FROM task WHERE task_story_id >= " + first,
                                             "DELETE FROM storytag WHERE storytag_story_id >= " + first,
                                             "DELETE FROM story WHERE story_id >= " + first },
                    true);
            });
        // After CloneSelected the list shows the originals plus one row for each clone.
        Require(sprintList.m_array.rowCount() == context.data.bigSprintRows + cloned,
            "the stories were not cloned");
    }
    return figure;
}
