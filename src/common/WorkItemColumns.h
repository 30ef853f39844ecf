#pragma once

#include "framework/sql/SqlId.h"
#include "framework/ui/list/ListColumn.h"

#include <initializer_list>

namespace mv {
class ListControl;
}

// One column of a work list: the schema column it shows, its untranslated header,
// its relative width, how its cell is drawn, the converter its value is shown
// through (none: the value itself) and whether it is shown at start.
struct WorkItemColumn {
    mv::SqlId id;
    const char* header;
    double ratio;
    mv::ListDisplayKind display = mv::ListDisplayKind::Text;
    mv::ListConverter converter = {};
    bool visible = true;
};

// Adds the columns after the list's key, in the given order, with translated
// headers; every column sorts on a click on its header.
void AddWorkItemColumns(mv::ListControl& list, std::initializer_list<WorkItemColumn> columns);
