#include "common/WorkItemImportances.h"

#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/sql/Sql.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/Prompt.h"
#include "framework/ui/list/ListControl.h"

#include <algorithm>

namespace {

// Statements per round trip: large enough that the network no longer counts,
// small enough that Cancel and the bar still answer while a long list is saved.
constexpr int BatchSize = 500;

// Sends the updates of rows first .. end - 1 in one round trip. False when an
// update changed no row: its record is gone.
bool sendBatch(const mv::ListControl& list, const WorkItemImportanceSave& save, int first, int end)
{
    mv::SqlPipeline pipeline;
    for (int row = first; row < end; ++row)
        pipeline.add(mv::SqlUpdate(save.table)
                         .set(save.importance, list.get(row, save.importance))
                         .where(save.key == list.key(row)));
    pipeline.run();
    return std::none_of(
        pipeline.outcomes().begin(), pipeline.outcomes().end(), [](const mv::SqlStatementOutcome& outcome) {
            return outcome.succeeded && outcome.rowsAffected == 0;
        });
}

// Saving the rest would store an order of rows the list no longer matches.
ImportanceSaveResult abandonForGoneRow(mv::Session& session, mv::ProgressWindow& progress)
{
    session.rollback();
    session.clearError();
    progress.close();
    mv::Prompt::warning(
        mv::tr_("Error saving importances to database.&&A record in the list has been deleted "
                "by an other user, so nothing was saved."));
    return ImportanceSaveResult::RowGone;
}

} // namespace

ImportanceSaveResult SaveWorkItemImportances(const mv::ListControl& list, const WorkItemImportanceSave& save)
{
    const int rows = list.rowCount();
    mv::ProgressWindow progress(mv::tr_("Saving importances..."), rows);
    mv::Session& session = mv::Session::defaultSession();
    session.clearError();
    session.begin();
    for (int first = 0; first < rows; first += BatchSize) {
        const int end = std::min(rows, first + BatchSize);
        // After a failure the transaction refuses every further statement; the
        // first error is what the commit reports.
        if (!session.wasError()) {
            const bool everyRowFound = sendBatch(list, save, first, end);
            // A failed statement waits for the commit's report; a record found gone ends the save here.
            if (!everyRowFound && !session.wasError())
                return abandonForGoneRow(session, progress);
        }
        if (!save.cancelRollsBack) {
            progress.setPos(end - 1);
        } else if (progress.setPosCanceled(end - 1, rows)) {
            session.rollback();
            session.clearError();
            return ImportanceSaveResult::Cancelled;
        }
    }
    // A "%s" in the text takes the database's error as it stands after the updates.
    const QString errorText
        = mv::fillFormat(save.errorText, { mv::qtfEscape(QString::fromStdString(session.lastError())) });
    const bool committed = mv::commitOrReport(session, errorText);
    progress.close();
    return committed ? ImportanceSaveResult::Saved : ImportanceSaveResult::Failed;
}
