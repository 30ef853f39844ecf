/*
 * Supplies the impediment features, a recording test panel and the database fixture that the panel
 * tests build on. SetUp empties IMPEDIMENT with its identity restarted, so each test's
 * insertImpediments produces ids 1, 2, ... in order, and it removes any refusal trigger left by
 * refuse in an earlier test. The panel records every key and importance handed to its editor
 * before delegating to the test's onEdit or onAdd.
 */
#include "WorkItemTestFixture.h"

#include "support/ProgramSchema.h"

#include "db/ListDatabaseHelpers.h"
#include "db/SchemaIds.h"

#include <sstream>

WorkItemFeatures impedimentTestFeatures()
{
    // Besides the table and columns, this fixes the prompt texts the tests compare against, and
    // saveImportancesX, which places the save button at x 248.
    WorkItemFeatures features;
    features.table = IMPEDIMENT;
    features.key = IMPEDIMENT_ID;
    features.importance = IMPEDIMENT_IMPORTANCE;
    features.defaultSort = IMPEDIMENT_IMPORTANCE;
    features.dragRefusalText
        = QStringLiteral("Click to Importance column header to reorder stories using Drag and Drop.");
    features.saveImportancesErrorText = QStringLiteral("Error saving importances to database.");
    features.leaveCheckText = QStringLiteral(
        "Impediment Importances (ordering) have been changed.&&Do you want to save impediment importances?");
    features.copyItemText = QStringLiteral("Copy selected impediments to clipboard");
    features.deleteErrorText = QStringLiteral("Error deleting selected records");
    features.deleteLeftoverText = SelectedRowsLeftoverText;
    features.deleteRestoresCursor = true;
    features.saveImportancesX = 248;
    return features;
}

TestImpedimentPanel::TestImpedimentPanel(WorkItemFeatures features)
    : WorkItemPanel(std::move(features))
{
    // Columns are added in the order Name, Importance, Notes, giving the indexes 0, 1 and 2 that
    // the tests use.
    m_array.addColumn(IMPEDIMENT_NAME, QStringLiteral("Name"), 10);
    m_array.addColumn(IMPEDIMENT_IMPORTANCE, QStringLiteral("Importance"), 4);
    const int notes = m_array.addColumn(IMPEDIMENT_NOTES, QStringLiteral("Notes"), 4);
    m_array.setColumnVisible(notes, false);
    m_array.setAllSortable();
}

bool TestImpedimentPanel::editRecord(const mv::Value& key)
{
    // The key is recorded before onEdit runs, so a call shows up even when onEdit returns false,
    // its default.
    editedKeys.push_back(key.toInt());
    return onEdit(key);
}

mv::Value TestImpedimentPanel::addRecord(double importance)
{
    addedImportances.push_back(importance);
    return onAdd(importance);
}

WorkItemDatabaseTest::WorkItemDatabaseTest()
    : DatabaseFixture(MakeProgramDatabase)
{
}

void WorkItemDatabaseTest::SetUp()
{
    DatabaseFixture::SetUp();
    // Nothing is reset when the base fixture skipped or failed.
    if (IsSkipped() || HasFatalFailure())
        return;
    // The warning level hides notices from the "if exists" drops. Restarting identity makes the
    // ids start at 1 again, and the trigger is dropped before the function it uses.
    exec("set client_min_messages = warning;"
         "truncate IMPEDIMENT restart identity;"
         "drop trigger if exists refuse_row on IMPEDIMENT;"
         "drop function if exists refuse_row()");
}

void WorkItemDatabaseTest::insertImpediments(const std::vector<double>& importances)
{
    // An empty list executes no statement at all.
    if (importances.empty())
        return;
    std::ostringstream sql;
    char name = 'a';
    // Each row gets the next letter as its name. All inserts go to the database as one exec, in
    // the given order.
    for (double importance : importances)
        sql << "insert into IMPEDIMENT (IMPEDIMENT_NAME, IMPEDIMENT_IMPORTANCE) values ('" << name++ << "', "
            << importance << ");";
    exec(sql.str());
}

std::string WorkItemDatabaseTest::storedImportances()
{
    // Missing importances show as NULL, so a stored null can be told apart from a number.
    return scalar(
        "select string_agg(IMPEDIMENT_ID || ':' || coalesce(IMPEDIMENT_IMPORTANCE::text, 'NULL'), ' '"
        " order by IMPEDIMENT_ID) from IMPEDIMENT");
}

void WorkItemDatabaseTest::refuse(const std::string& operation, int id)
{
    // A delete trigger can only see the old row and an update trigger the new one. Every other row
    // is returned unchanged and so goes through.
    const std::string row = operation == "delete" ? "old" : "new";
    exec("create function refuse_row() returns trigger language plpgsql as $$ begin if " + row
        + ".IMPEDIMENT_ID = " + std::to_string(id) + " then raise exception 'impediment " + std::to_string(id)
        + " is locked'; end if; return " + row + "; end $$;" + "create trigger refuse_row before " + operation
        + " on IMPEDIMENT for each row execute function refuse_row()");
}
