/*
 * Times the sprint editor opening on the big sprint, from its construction until its dialog runs
 * and has painted, as ModalAnswer sees it. The answer's action records the row count of the
 * editor's story list. The statements captured during the opening are replayed by psql and the
 * floor, both rolled back.
 */
#include "SprintEditorBench.h"

#include "BenchContext.h"
#include "BenchFailure.h"
#include "ModalAnswer.h"
#include "StatementReplay.h"

#include "backlog/StoryBrowse.h"
#include "sprints/SprintEdit.h"

BenchFigure MeasureSprintEditorOpening(const BenchContext& context)
{
    BenchFigure figure { "sprint_editor_10k", "sprint editor opening on 10k stories",
        context.data.bigSprintRows, "ms", {}, {}, std::nullopt, {}, 1.2, std::nullopt };
    for (int run = 0; run < context.options.runs; ++run) {
        std::vector<std::string> sent;
        int rows = -1;
        std::optional<double> opened;
        {
            // From the construction on, as the sprint list builds its editor on a double click.
            const StatementCapture capture;
            // The answer is created before the editor, so its clock starts with the construction;
            // once the rows are read it cancels the dialog.
            const ModalAnswer<SprintEdit> answer(
                [&](SprintEdit& shown) { rows = shown.StoryList().m_array.rowCount(); });
            SprintEdit editor;
            editor.Edit(context.data.bigSprint);
            opened = answer.openedAfter();
            sent = capture.work();
        }
        RequireNoMessageBox("sprint editor");
        Require(opened && rows == context.data.bigSprintRows,
            "the sprint editor did not show the sprint's stories");
        figure.program.push_back(*opened);
        // Rolled back, so the replay leaves the database as it found it.
        figure.psql.push_back(PsqlReplay(context, sent, false));
        figure.floor.push_back(context.floor.pipelined(sent, false));
    }
    return figure;
}
