#pragma once

#include "framework/sql/SqlId.h"
#include "framework/ui/list/ListColumn.h"

#include <vector>

namespace mv {
class ListControl;
}

// One column of a work list: the schema column it shows, its untranslated header,
// its relative width, how its cell is drawn, the converter its value is shown
// through (none: the value itself), the painter that draws the cell in place of
// its text (none: the text) and whether it is shown at start.
struct WorkItemColumn {
    mv::SqlId id;
    const char* header;
    double ratio;
    mv::ListDisplayKind display = mv::ListDisplayKind::Text;
    mv::ListConverter converter = {};
    bool visible = true;
    mv::ListCellPainter painter = {};
};

// The last flag of a column that starts hidden: the user shows it through "Visible Columns".
inline constexpr bool HiddenAtStart = false;

// Adds the columns after the list's indexes, in the given order, with translated
// headers; every column of the list sorts on a click on its header.
void AddWorkItemColumns(mv::ListControl& list, const std::vector<WorkItemColumn>& columns);
