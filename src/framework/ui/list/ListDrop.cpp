/*
 * Row helpers working through the model: a drop moves the dragged rows and selects them where they
 * land, and importances are renumbered in steps of ten.
 */
#include "framework/ui/list/ListDrop.h"

#include "framework/ui/list/ListControl.h"

namespace mv {

void dropRows(ListControl& list, const std::vector<int>& rows, int dropRow)
{
    list.selectSpan(list.listModel().moveRowsBefore(rows, dropRow));
}

void renumberImportances(ListModel& model, SqlId importance, bool descending)
{
    const int count = model.rows();
    // With three rows, ascending gives 10, 20, 30 from the top and descending gives 30, 20, 10.
    model.fillIndex(model.indexOf(importance),
        [count, descending](int row) { return Value(10.0 * (descending ? count - row : row + 1)); });
}

} // namespace mv
