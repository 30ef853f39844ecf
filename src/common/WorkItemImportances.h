#pragma once

#include "framework/sql/SqlId.h"

#include <QString>

namespace mv {
class ListControl;
}

// How the importances of a work list are written back.
struct WorkItemImportanceSave {
    mv::SqlId table;
    mv::SqlId key;
    mv::SqlId importance;
    QString errorText;
    bool cancelRollsBack = false;
};

// RowGone: a row's record was deleted by another user, so nothing was saved.
enum class ImportanceSaveResult { Saved, Failed, Cancelled, RowGone };

// Writes the importance of every row, changed or not, each by its own UPDATE, in
// one transaction on the default session with the progress window "Saving
// importances...". The updates are sent pipelined in batches, so a long list costs
// a few round trips instead of one per row. A failure is reported once, at the
// commit, with the error text and rolled back. An update that finds no row is a
// failure too: the whole save is rolled back at once and the user told that a
// record was deleted by another user. Cancel is asked after each batch where it
// rolls back.
ImportanceSaveResult SaveWorkItemImportances(const mv::ListControl& list, const WorkItemImportanceSave& save);
