#pragma once

#include "framework/sql/SqlId.h"

#include <vector>

namespace mv {

class ListControl;
class ListModel;

// The drop step of a drag within one list: the rows are taken out and inserted
// before the drop row (counted before they were taken out); they become the
// selection with the cursor on the last of them.
void dropRows(ListControl& list, const std::vector<int>& rows, int dropRow);

// Importances in steps of 10 for the rows in their current order: descending
// gives the first row N*10 down to 10 for the last, ascending 10 up to N*10.
// Written as doubles into every row; the list is not sorted again.
void renumberImportances(ListModel& model, SqlId importance, bool descending);

} // namespace mv
