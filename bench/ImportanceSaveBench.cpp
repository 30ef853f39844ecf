#include "ImportanceSaveBench.h"

#include "BenchClock.h"
#include "BenchContext.h"
#include "BenchFailure.h"

#include "backlog/StoryBrowse.h"
#include "db/SchemaIds.h"
#include "framework/sql/Sql.h"

#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <numeric>

namespace {

// What a user does before saving: drags the last rows to the top.
void dropLastRowsOnTop(StoryBrowse& panel)
{
    const int rows = panel.m_array.rowCount();
    std::vector<int> moved;
    for (int row = std::max(0, rows - 10); row < rows; ++row)
        moved.push_back(row);
    panel.m_array.listModel().moveRowsBefore(moved, 0);
    panel.DropInsert();
}

// The statements the save sends, one per row, in one transaction.
void writeUpdateScript(const mv::ListControl& list, const std::string& path)
{
    std::ofstream out(path);
    out << "BEGIN;\n";
    for (int row = 0; row < list.rowCount(); ++row)
        out << mv::SqlUpdate(STORY).set(STORY_IMPORTANCE, list.get(row, STORY_IMPORTANCE)).where(STORY_ID == list.key(row)).text()
            << ";\n";
    out << "COMMIT;\n";
    Require(out.good(), "cannot write " + path);
}

// The same new importances as one statement.
void writeBulkScript(const mv::ListControl& list, const std::string& path)
{
    std::ofstream out(path);
    out << "UPDATE story SET story_importance = v.importance FROM (VALUES ";
    char number[64];
    for (int row = 0; row < list.rowCount(); ++row) {
        std::snprintf(number, sizeof number, "%.17g", list.get(row, STORY_IMPORTANCE).toDouble());
        out << (row ? ",(" : "(") << list.key(row).toInt64() << "," << number << "::double precision)";
    }
    out << ") AS v(id, importance) WHERE story.story_id = v.id;\n";
    Require(out.good(), "cannot write " + path);
}

} // namespace

std::vector<BenchFigure> MeasureImportanceSave(const BenchContext& context)
{
    const int rows = context.data.saveRows;
    BenchFigure statements { "importance_save_10k", "importance save (psql: UPDATE per row)", rows, "ms", {}, {}, 0.5 };
    BenchFigure bulk { "importance_save_10k_vs_bulk", "importance save (psql: one UPDATE FROM VALUES)", rows, "ms",
        {}, {}, std::nullopt };

    QTemporaryDir folder;
    Require(folder.isValid(), "no temporary folder");
    const std::string updatePath = folder.filePath(QStringLiteral("updates.sql")).toStdString();
    const std::string bulkPath = folder.filePath(QStringLiteral("bulk.sql")).toStdString();

    StoryBrowse panel;
    panel.InitProductBacklog();
    ShowForBench(panel);
    Require(panel.ShowProductBacklog(context.data.saveProduct) && panel.m_array.rowCount() == rows,
        "the backlog to save did not load");
    for (int run = 0; run < context.options.runs; ++run) {
        dropLastRowsOnTop(panel);
        Require(panel.hasPendingImportances(), "the drop left nothing to save");
        const BenchClock clock;
        const bool saved = panel.SaveImportances();
        const double elapsed = clock.milliseconds();
        RequireNoMessageBox("importance save");
        Require(saved && !panel.hasPendingImportances(), "the importances were not saved");
        statements.program.push_back(elapsed);
        bulk.program.push_back(elapsed);

        writeUpdateScript(panel.m_array, updatePath);
        writeBulkScript(panel.m_array, bulkPath);
        statements.psql.push_back(context.psql.script(updatePath).milliseconds);
        bulk.psql.push_back(context.psql.script(bulkPath).milliseconds);
    }
    return { statements, bulk };
}
