/*
 * Times six user actions on the loaded large product backlog, each against InstantMs. One panel is
 * loaded once. Every run opens the story editor through a ModalAnswer that cancels it once
 * painted. It then times a sort, select all, a column toggle, a scroll and a drop with
 * renumbering, each followed by a forced paint. Between the timed actions the list is put back
 * untimed where the next one expects it, and each run ends by reloading the backlog.
 */
#include "InteractiveBench.h"

#include "BenchClock.h"
#include "BenchContext.h"
#include "BenchFailure.h"
#include "ModalAnswer.h"

#include "backlog/StoryBrowse.h"
#include "backlog/StoryEdit.h"
#include "common/ListHelpers.h"
#include "db/SchemaIds.h"
#include "framework/ui/list/ListDrop.h"

#include <QHeaderView>

#include <functional>

namespace {

// 100 ms, placed in the last field of every figure that interactiveFigure builds.
constexpr double InstantMs = 100;

BenchFigure interactiveFigure(const char* name, const char* title, int rows)
{
    return { name, title, rows, "ms", {}, {}, std::nullopt, {}, std::nullopt, InstantMs };
}

// Times the action and the paint it leads to; the preparation runs untimed first.
void timeAction(BenchFigure& figure, StoryBrowse& panel, const std::function<void()>& action)
{
    const BenchClock clock;
    action();
    PaintNow(panel);
    figure.program.push_back(clock.milliseconds());
    // The message box check comes after the clock is read, so its cost stays out of the figure.
    RequireNoMessageBox(figure.title);
}

int columnOf(StoryBrowse& panel, mv::SqlId id)
{
    return panel.m_array.listModel().columnOf(id);
}

} // namespace

std::vector<BenchFigure> MeasureInteractive(const BenchContext& context)
{
    const int rows = context.data.backlogRows;
    BenchFigure editor
        = interactiveFigure("open_story_editor_100k", "open the story editor from the list", rows);
    BenchFigure sort = interactiveFigure("header_sort_100k", "header click that sorts (Name)", rows);
    BenchFigure selectAll = interactiveFigure("select_all_100k", "select all, points label updated", rows);
    BenchFigure column = interactiveFigure("show_hide_column_100k", "show or hide a column", rows);
    BenchFigure scroll = interactiveFigure("scroll_to_end_100k", "scroll to the end", rows);
    BenchFigure drop = interactiveFigure("drop_renumber_100k", "drop 10 rows on top and renumber", rows);

    StoryBrowse panel;
    panel.InitProductBacklog();
    ShowForBench(panel);
    Require(panel.ShowProductBacklog(context.data.backlogProduct) && panel.m_array.rowCount() == rows,
        "the backlog did not load");
    mv::ListControl& list = panel.m_array;
    const int importance = columnOf(panel, STORY_IMPORTANCE);
    const int assigned = columnOf(panel, STORY_ASSIGNED_LOGIN_ID);
    for (int run = 0; run < context.options.runs; ++run) {
        // The cursor in the middle of the list gives Edit the story it opens.
        list.setCursorRow(rows / 2);
        std::optional<double> opened;
        {
            // The action does nothing, so ModalAnswer cancels the editor right after its first
            // paint; the time until that paint is the figure.
            const ModalAnswer<StoryEdit> answer([](StoryEdit&) {});
            panel.Edit();
            opened = answer.openedAfter();
        }
        RequireNoMessageBox(editor.title);
        Require(opened.has_value(), "the story editor did not open");
        editor.program.push_back(*opened);

        timeAction(sort, panel,
            [&] { Q_EMIT list.horizontalHeader()->sectionClicked(columnOf(panel, STORY_NAME)); });
        // Sorting by importance again, untimed, means the following actions do not start from the
        // name order the timed click left.
        list.sortBy(importance, true);

        timeAction(selectAll, panel, [&] { list.selectAll(); });
        Require(!panel.m_label_story_points_selelected.text().isEmpty(), "the points label stayed empty");
        list.setCursorRow(0);

        // Toggled twice, so each run adds two samples to this figure and leaves the column as it
        // was.
        timeAction(column, panel, [&] { ShowColumn(list, assigned, !list.isColumnVisible(assigned)); });
        timeAction(column, panel, [&] { ShowColumn(list, assigned, !list.isColumnVisible(assigned)); });

        // Scrolled to the top and painted untimed, so every timed scroll covers the whole list.
        list.scrollToTop();
        PaintNow(panel);
        timeAction(scroll, panel, [&] { list.scrollToBottom(); });

        std::vector<int> last;
        // For 100,000 rows these are rows 99,990 to 99,999.
        for (int row = rows - 10; row < rows; ++row)
            last.push_back(row);
        timeAction(drop, panel, [&] {
            mv::dropRows(list, last, 0);
            panel.DropInsert();
        });
        // The next run starts without an order waiting to be saved, as this one did.
        Require(panel.LoadData(), "the backlog did not load again");
    }
    return { editor, sort, selectAll, column, scroll, drop };
}
