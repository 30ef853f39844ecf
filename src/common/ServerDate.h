#pragma once

namespace mv {
class ValueControl;
}

// Dates the editors stamp from the database server's clock.

// Warns that the save stops because the server's date cannot be read, with the
// session's error when there is one.
void WarnServerDateUnreadable();

// The save gate of an editor whose Done choice stamps a date: a Done picked while
// the server's date could not be read (the connection was lost meanwhile) left the
// date empty, and the row would be saved done on no day. The date is read once more
// and filled in; false, with the warning, when it still cannot be read.
bool StampMissingDoneDate(const mv::ValueControl& state, mv::ValueControl& dateDone);
