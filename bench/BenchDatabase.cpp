/*
 * Opens the benchmark session and finds the seeded rows by their names. The default session must
 * already be set, because each lookup runs through a fresh cursor. Lookups take the first cell of
 * the first row, and counts build on them. LoadBenchData first finds the five seeded products and
 * sprints, then counts the stories each figure touches. The figures report those counts as their
 * row numbers.
 */
#include "BenchDatabase.h"

#include "framework/sql/Sql.h"

#include <iostream>

namespace {

// Gives a null Value both when the statement fails and when it returns no row, so callers cannot
// tell the two apart.
mv::Value firstValue(const std::string& select)
{
    mv::SqlCursor cursor;
    if (!cursor.execute(select) || !cursor.fetch())
        return {};
    return cursor.value(0);
}

int countOf(const std::string& select)
{
    const mv::Value count = firstValue(select);
    // A failed count reads as 0 rows.
    return count.isNull() ? 0 : static_cast<int>(count.toInt64());
}

} // namespace

bool OpenBenchSession(mv::Session& session, const std::string& connect)
{
    // The client encoding is set only after a successful open, and a failure of either step gives
    // the same message and false.
    if (session.open(connect) && session.run("SET CLIENT_ENCODING TO 'utf8'"))
        return true;
    std::cerr << "bench: cannot connect: " << session.lastError() << '\n';
    return false;
}

std::optional<BenchData> LoadBenchData()
{
    BenchData data;
    data.backlogProduct = firstValue("SELECT product_id FROM product WHERE product_name = 'Bench Backlog'");
    data.saveProduct = firstValue("SELECT product_id FROM product WHERE product_name = 'Bench Importances'");
    data.sprint = firstValue("SELECT sprint_id FROM sprint WHERE sprint_name = 'Bench Sprint'");
    data.bigSprint = firstValue("SELECT sprint_id FROM sprint WHERE sprint_name = 'Bench Big Sprint'");
    data.moveSprint = firstValue("SELECT sprint_id FROM sprint WHERE sprint_name = 'Bench Move Sprint'");
    // Any of the five missing means the seed script has not run, and no figure can be measured.
    if (data.backlogProduct.isNull() || data.saveProduct.isNull() || data.sprint.isNull()
        || data.bigSprint.isNull() || data.moveSprint.isNull()) {
        std::cerr << "bench: the database holds no benchmark data (run scripts/bench)\n";
        return std::nullopt;
    }
    const std::string backlog = data.backlogProduct.toString();
    // The ids are pasted into the SQL as text. For example, a backlog id of 7 gives "...
    // story_product_id = 7 AND story_sprint_id IS NULL".
    data.backlogRows = countOf(
        "SELECT count(*) FROM story WHERE story_product_id = " + backlog + " AND story_sprint_id IS NULL");
    data.allStoriesRows = countOf("SELECT count(*) FROM story WHERE story_product_id = " + backlog);
    data.saveRows = countOf("SELECT count(*) FROM story WHERE story_product_id = "
        + data.saveProduct.toString() + " AND story_sprint_id IS NULL");
    data.sprintRows = countOf("SELECT count(*) FROM story WHERE story_sprint_id = " + data.sprint.toString());
    data.bigSprintRows
        = countOf("SELECT count(*) FROM story WHERE story_sprint_id = " + data.bigSprint.toString());
    // ILIKE matches regardless of case, so "Invoices" counts as well as "invoices".
    data.containedTextRows = countOf("SELECT count(*) FROM story WHERE story_product_id = " + backlog
        + " AND story_sprint_id IS NULL AND story_name ILIKE '%invoices%'");
    return data;
}
