/*
 * Turns column specs into list columns with translated headers. The visibility flags go in a
 * parallel vector, so addColumns receives them together with the columns. Every column of the list
 * is then made sortable, not only the added ones.
 */
#include "common/WorkItemColumns.h"

#include "framework/core/Translation.h"
#include "framework/ui/list/ListControl.h"

void AddWorkItemColumns(mv::ListControl& list, const std::vector<WorkItemColumn>& columns)
{
    std::vector<mv::ListColumn> added;
    std::vector<bool> visible;
    for (const WorkItemColumn& spec : columns) {
        mv::ListColumn column;
        column.id = spec.id;
        column.header = mv::tr_(spec.header);
        column.ratio = spec.ratio;
        // A painter draws the cell in place of its text.
        column.display = spec.painter ? mv::ListDisplayKind::Painted : spec.display;
        column.converter = spec.converter;
        column.painter = spec.painter;
        added.push_back(std::move(column));
        visible.push_back(spec.visible);
    }
    list.addColumns(std::move(added), visible);
    list.setAllSortable();
}
