/*
 * Measures the burn-down chart: one step times its PNG export, and the other times loading and
 * painting it against the same statements replayed by psql and by bare libpq. Each step shows the
 * chart first and fails through Require when a box appears or the chart reports no chart. The load
 * step gives the floor a target of at most 1.2 times.
 */
#include "BurnDownBench.h"

#include "BenchClock.h"
#include "BenchContext.h"
#include "BenchFailure.h"
#include "StatementReplay.h"

#include "framework/ui/SaveAsDialog.h"
#include "sprints/BurnDownChart.h"

#include <QFile>
#include <QTemporaryDir>

BenchFigure MeasureBurnDownPng(const BenchContext& context)
{
    // The PNG figure has no psql or floor samples and no targets, so its ratio columns print as
    // "-".
    BenchFigure figure { "burndown_png", "burn-down chart PNG export at 3x", 0, "ms", {}, {}, std::nullopt,
        {}, std::nullopt, std::nullopt };
    QTemporaryDir folder;
    Require(folder.isValid(), "no temporary folder");
    const QString path = folder.filePath(QStringLiteral("burndown.png"));

    BurnDownChart chart;
    ShowForBench(chart);
    chart.Load(context.data.sprint);
    RequireNoMessageBox("burn-down chart");
    // A non-empty NoChartMessage means the sprint's data did not produce a chart.
    Require(chart.NoChartMessage().isEmpty(), "the burn-down chart shows no chart");
    for (int run = 0; run < context.options.runs; ++run) {
        // Removing the file before each run lets the size check below prove that this run wrote
        // it.
        QFile::remove(path);
        // The seam stands in for the user picking the file name.
        mv::SaveAsDialog::TestSeam fileName;
        fileName.queuePath(path);
        // Only the export call is timed. Supplying the file name and checking the result stay
        // outside the clock.
        const BenchClock clock;
        chart.ExportPng();
        figure.program.push_back(clock.milliseconds());
        RequireNoMessageBox("burn-down PNG export");
        Require(QFile(path).size() > 0, "the PNG was not written");
    }
    return figure;
}

BenchFigure MeasureBurnDownLoad(const BenchContext& context)
{
    BenchFigure figure { "burndown_1k", "burn-down chart of a sprint of 1k stories", context.data.sprintRows,
        "ms", {}, {}, std::nullopt, {}, 1.2, std::nullopt };
    BurnDownChart chart;
    ShowForBench(chart);
    for (int run = 0; run < context.options.runs; ++run) {
        std::vector<std::string> sent;
        {
            const StatementCapture capture;
            const BenchClock clock;
            chart.Load(context.data.sprint);
            PaintNow(chart);
            figure.program.push_back(clock.milliseconds());
            sent = capture.work();
        }
        RequireNoMessageBox("burn-down chart");
        Require(chart.NoChartMessage().isEmpty(), "the burn-down chart shows no chart");
        // The false argument matters here: the replays roll back, so each run meets the same data.
        figure.psql.push_back(PsqlReplay(context, sent, false));
        figure.floor.push_back(context.floor.pipelined(sent, false));
    }
    return figure;
}
