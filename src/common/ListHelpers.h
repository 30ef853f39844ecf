#pragma once

#include "framework/sql/SqlId.h"

#include <QString>

namespace mv {
class ListControl;
}

// Operations every list of the program shares. None keeps state of its own.

// Shows or hides the column (its place in the list's definition) and sorts the
// rows again by the sort the list had.
void ShowColumn(mv::ListControl& list, int column, bool show);

// The taller rows of the program's lists: the height times 13/10, truncated.
void EnlargeLineHeight(mv::ListControl& list);

// The list as tab-separated text: a header line of the visible columns in the
// order the header shows them, then one line per row (only the selected rows when
// asked), every line ended by LF.
QString ArrayCtrlToText(const mv::ListControl& list, bool selectedOnly);

// Puts ArrayCtrlToText on the desktop clipboard.
void CopyToClipboard(const mv::ListControl& list, bool selectedOnly);

// The importance that places a new row next to the cursor row. Sorts the list by
// its importance column, descending, keeping the cursor on its row; 10 and no
// change when the list has no cursor.
double NewRowImportance(mv::ListControl& list, mv::SqlId importanceColumnId);
