#include "common/WorkItemColumns.h"

#include "framework/core/Translation.h"
#include "framework/ui/list/ListControl.h"

void AddWorkItemColumns(mv::ListControl& list, const std::vector<WorkItemColumn>& columns)
{
    mv::ListModel& model = list.listModel();
    for (const WorkItemColumn& spec : columns) {
        const int column = list.addColumn(spec.id, mv::tr_(spec.header), spec.ratio);
        model.setColumnDisplay(column, spec.display);
        if (spec.converter)
            model.setColumnConverter(column, spec.converter);
        if (spec.painter)
            model.setColumnPainter(column, spec.painter);
        if (!spec.visible)
            list.setColumnVisible(column, false);
    }
    list.setAllSortable();
}
