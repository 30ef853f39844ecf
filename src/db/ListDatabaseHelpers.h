#pragma once

#include "framework/core/Value.h"
#include "framework/sql/SqlBool.h"
#include "framework/sql/SqlId.h"
#include "framework/sql/SqlSelect.h"
#include "framework/sql/SqlSet.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace mv {
class ListControl;
}

// The database side of the program's lists: filling a list from a select whose
// columns are the list's own indexes, and deleting its selected rows.

// Empties the list, clears the session's error state and runs the select; the
// rows fill the list's indexes by position, in the order of the result. False
// (and an empty list) when the select failed. Sorting, cursor and focus are the
// caller's.
bool FillArray(mv::ListControl& list, const mv::SqlSelect& select);

// The list's index identifiers in index order, as a select list.
mv::SqlSet ArrayColumns(const mv::ListControl& list);

// How the selected rows of a list are deleted. Every hook runs inside the one
// transaction of the delete.
struct ListRowDeletion {
    mv::SqlId table;
    // The condition that deletes one row; without one, the key column equals the key.
    std::function<mv::SqlBool(const mv::Value& key)> condition;
    // The statements for a row whose delete removed something (its dependent rows);
    // they are sent pipelined after the deletes, each only for such a row.
    std::function<std::vector<std::string>(const mv::Value& key)> dependents;
    // Work after the transaction began, before the first delete. False: it has
    // already reported and rolled back, and the delete stops.
    std::function<bool()> openingWork;
    // Work after the last row, before the commit. False: it has already reported
    // and rolled back, and the delete stops.
    std::function<bool()> closingWork;
    QString commitErrorText;
    // The information shown when rows could not be deleted; their count is given.
    std::function<QString(int leftover)> leftoverText;
    // Put the cursor below the deleted rows once none is selected any more.
    bool restoreCursor = false;
};

// Asks, deletes the selected rows in one transaction with a progress window and
// reports. The deletes go pipelined, a batch per round trip, last row first. Rows leave the list only once
// the transaction has committed, so a rolled-back delete never shows rows as gone that still exist; rows
// whose delete removed nothing stay selected and are counted in the leftover information. True when the
// transaction committed.
bool DeleteListRows(mv::ListControl& list, const ListRowDeletion& deletion);

// "Selected record, cannot be deleted." for one row, the counted text for more.
QString SelectedRowsLeftoverText(int count);

// DeleteListRows on the table by the key column the list's first index names,
// with the texts of the shared delete and the cursor put back below the deleted rows.
bool DeleteSelectedRows(mv::ListControl& list, mv::SqlId table);
