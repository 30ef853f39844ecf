#include "db/ListDatabaseHelpers.h"

#include "db/StatementBatch.h"
#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/Prompt.h"
#include "framework/ui/list/ListControl.h"

#include <vector>

namespace {

bool confirmDeletion(int selected)
{
    if (selected == 0) {
        mv::Prompt::warning(mv::tr_("Select records to delete."));
        return false;
    }
    if (selected == 1)
        return mv::Prompt::okCancel(mv::tr_("Do you really want to delete the selected record?"));
    return mv::Prompt::okCancel(
        mv::fillFormat(mv::tr_("Deleting %d records.&Do you really want to delete the selected records?"),
            { QString::number(selected) }));
}

// The key of the row just below the lowest selected row, where the cursor goes
// once every selected row is gone; Null when that row is the last.
mv::Value keyBelowSelection(const mv::ListControl& list, const std::vector<int>& selected)
{
    const int below = selected.back() + 1;
    return below < list.rowCount() ? list.key(below) : mv::Value();
}

// Deletes the selected rows, from the last to the first, inside the open
// transaction; returns the rows whose delete removed something, last first. A
// row's dependent statements run only once its delete is known to have removed it.
std::vector<int> deleteRows(const mv::ListControl& list, const std::vector<int>& selected,
    const ListRowDeletion& deletion, mv::ProgressWindow& progress)
{
    const mv::SqlId keyColumn = list.listModel().indexId(0);
    const std::vector<int> lastFirst(selected.rbegin(), selected.rend());
    StatementBatch deletes;
    for (int row : lastFirst) {
        const mv::Value& key = list.key(row);
        deletes.Add(mv::SqlDelete(deletion.table)
                        .where(deletion.condition ? deletion.condition(key) : (keyColumn == key)));
    }
    deletes.Flush();
    std::vector<int> deleted;
    StatementBatch dependents;
    for (std::size_t i = 0; i < lastFirst.size(); ++i) {
        const mv::SqlStatementOutcome& outcome = deletes.Outcomes()[i];
        if (!outcome.succeeded || outcome.rowsAffected == 0)
            continue;
        deleted.push_back(lastFirst[i]);
        if (deletion.dependents)
            for (std::string& statement : deletion.dependents(list.key(lastFirst[i])))
                dependents.Add(std::move(statement));
        progress.step();
    }
    dependents.Flush();
    return deleted;
}

} // namespace

bool FillArray(mv::ListControl& list, const mv::SqlSelect& select)
{
    list.clear();
    mv::SqlCursor cursor;
    cursor.session().clearError();
    // Row by row, so a large list never holds the whole result beside its own rows.
    if (!cursor.executeRowByRow(select) || cursor.session().wasError())
        return false;
    // Each cell goes from the fetched row straight into the list's compact cells,
    // without becoming a Value (a heap string per longer text) on the way. The
    // rows count as the list's only once the whole result is in: when it breaks
    // off, none of them ever showed.
    std::vector<mv::ValueView> row(static_cast<std::size_t>(cursor.columnCount()));
    mv::ListModel& model = list.listModel();
    while (cursor.fetch()) {
        cursor.views(row);
        model.stageRow(row);
    }
    if (cursor.session().wasError()) {
        model.dropStagedRows();
        list.clear();
        return false;
    }
    model.appendStagedRows();
    return true;
}

mv::SqlSet ArrayColumns(const mv::ListControl& list)
{
    const mv::ListModel& model = list.listModel();
    mv::SqlSet columns;
    for (int index = 0; index < model.indexCount(); ++index)
        if (!model.indexId(index).isNull())
            columns.add(model.indexId(index));
    return columns;
}

bool DeleteListRows(mv::ListControl& list, const ListRowDeletion& deletion)
{
    const std::vector<int> selected = list.selectedRows();
    if (!confirmDeletion(static_cast<int>(selected.size())))
        return false;

    mv::ProgressWindow progress(mv::tr_("deleting selected records..."), static_cast<int>(selected.size()));
    mv::Session& session = mv::Session::defaultSession();
    session.clearError();
    session.begin();
    const mv::Value restoreKey = keyBelowSelection(list, selected);
    if (deletion.openingWork && !deletion.openingWork())
        return false;
    const std::vector<int> deleted = deleteRows(list, selected, deletion, progress);
    if (deletion.closingWork && !deletion.closingWork())
        return false;
    // A "%s" in the text takes the database's error as it stands before the commit.
    const QString commitErrorText = mv::fillFormat(
        deletion.commitErrorText, { mv::qtfEscape(QString::fromStdString(session.lastError())) });
    if (!mv::commitOrReport(session, commitErrorText))
        return false;
    progress.close();

    list.removeRowSet(deleted);
    const int leftover = list.selectedCount();
    if (leftover == 0 && deletion.restoreCursor && !restoreKey.isNull())
        list.setCursorRow(list.findRow(restoreKey));
    if (leftover > 0 && deletion.leftoverText)
        mv::Prompt::information(deletion.leftoverText(leftover));
    return true;
}

QString SelectedRowsLeftoverText(int count)
{
    if (count == 1)
        return mv::tr_("Selected record, cannot be deleted.");
    return mv::fillFormat(mv::tr_("%d selected records, cannot be deleted."), { QString::number(count) });
}

bool DeleteSelectedRows(mv::ListControl& list, mv::SqlId table)
{
    ListRowDeletion deletion;
    deletion.table = table;
    deletion.commitErrorText = mv::tr_("Error deleting selected records");
    deletion.leftoverText = SelectedRowsLeftoverText;
    deletion.restoreCursor = true;
    return DeleteListRows(list, deletion);
}
