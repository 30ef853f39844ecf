/*
 * Measures "Save Importances" on a 10k and a 100k backlog. Each size loads one panel, and every
 * run on it drags the last rows to the top, then times the save while a StatementCapture records
 * what the save sends. Those statements are then replayed through a committed psql script and,
 * pipelined, through the floor client. A second figure shares the program's times but compares
 * them with one UPDATE ... FROM (VALUES ...) built from the list's new importances.
 */
#include "ImportanceSaveBench.h"

#include "BenchClock.h"
#include "BenchContext.h"
#include "BenchFailure.h"
#include "StatementReplay.h"

#include "backlog/StoryBrowse.h"
#include "db/SchemaIds.h"

#include <cstdio>
#include <string>

namespace {

// What a user does before saving: drags the last rows to the top.
void dropLastRowsOnTop(StoryBrowse& panel)
{
    const int rows = panel.m_array.rowCount();
    std::vector<int> moved;
    // For 100 rows this moves rows 90 to 99; with fewer than ten rows it starts at row 0 and moves
    // them all.
    for (int row = std::max(0, rows - 10); row < rows; ++row)
        moved.push_back(row);
    panel.m_array.listModel().moveRowsBefore(moved, 0);
    // The renumbering after the move is what leaves importances pending, which the save check in
    // measureSave requires.
    panel.DropInsert();
}

// The same new importances as one statement.
std::string bulkUpdate(const mv::ListControl& list)
{
    std::string sql = "UPDATE story SET story_importance = v.importance FROM (VALUES ";
    char number[64];
    for (int row = 0; row < list.rowCount(); ++row) {
        // %.17g gives enough significant digits for a double to read back as the same value, so
        // the bulk statement carries exactly the importances the list holds.
        std::snprintf(number, sizeof number, "%.17g", list.get(row, STORY_IMPORTANCE).toDouble());
        // Every row of the list is written, not only the moved ones; only the first tuple goes
        // without a leading comma, so 3 rows give (a,x),(b,y),(c,z).
        sql += (row ? ",(" : "(") + std::to_string(list.key(row).toInt64()) + "," + number
            + "::double precision)";
    }
    return sql + ") AS v(id, importance) WHERE story.story_id = v.id";
}

std::vector<BenchFigure> measureSave(
    const BenchContext& context, const mv::Value& product, int rows, const std::string& size)
{
    BenchFigure statements { "importance_save_" + size, "importance save " + size + " (psql: UPDATE per row)",
        rows, "ms", {}, {}, std::nullopt, {}, 1.2, std::nullopt };
    BenchFigure bulk { "importance_save_" + size + "_vs_bulk",
        "importance save " + size + " (psql, floor: UPDATE FROM VALUES)", rows, "ms", {}, {}, std::nullopt,
        {}, std::nullopt, std::nullopt };

    StoryBrowse panel;
    panel.InitProductBacklog();
    ShowForBench(panel);
    Require(panel.ShowProductBacklog(product) && panel.m_array.rowCount() == rows,
        "the backlog to save did not load");
    for (int run = 0; run < context.options.runs; ++run) {
        dropLastRowsOnTop(panel);
        Require(panel.hasPendingImportances(), "the drop left nothing to save");
        std::vector<std::string> sent;
        double elapsed = 0;
        bool saved = false;
        {
            // Both objects end with this block, so sent holds only what the save sent and the
            // replays below fall outside the log and the clock.
            const StatementCapture capture;
            const BenchClock clock;
            saved = panel.SaveImportances();
            elapsed = clock.milliseconds();
            sent = capture.work();
        }
        RequireNoMessageBox("importance save");
        Require(saved && !panel.hasPendingImportances(), "the importances were not saved");
        statements.program.push_back(elapsed);
        // The bulk figure reuses the same program time; only what it is compared with differs.
        bulk.program.push_back(elapsed);

        // The same statements with the same values again: the same work for the server.
        statements.psql.push_back(PsqlReplay(context, sent, true));
        statements.floor.push_back(context.floor.pipelined(sent, true));
        const std::string oneStatement = bulkUpdate(panel.m_array);
        bulk.psql.push_back(PsqlReplay(context, { oneStatement }, true));
        // A single statement has nothing to pipeline, so the floor runs it with sequential.
        bulk.floor.push_back(context.floor.sequential({ oneStatement }, true));
    }
    return { statements, bulk };
}

} // namespace

std::vector<BenchFigure> MeasureImportanceSave(const BenchContext& context)
{
    // The 10k figures come first and the 100k ones after them, each size measured on its own
    // panel.
    std::vector<BenchFigure> figures
        = measureSave(context, context.data.saveProduct, context.data.saveRows, "10k");
    for (BenchFigure& figure :
        measureSave(context, context.data.backlogProduct, context.data.backlogRows, "100k"))
        figures.push_back(std::move(figure));
    return figures;
}
