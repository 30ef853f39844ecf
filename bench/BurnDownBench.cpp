#include "BurnDownBench.h"

#include "BenchClock.h"
#include "BenchContext.h"
#include "BenchFailure.h"

#include "framework/ui/SaveAsDialog.h"
#include "sprints/BurnDownChart.h"

#include <QFile>
#include <QTemporaryDir>

BenchFigure MeasureBurnDownPng(const BenchContext& context)
{
    BenchFigure figure { "burndown_png", "burn-down chart PNG export at 3x", 0, "ms", {}, {}, std::nullopt };
    QTemporaryDir folder;
    Require(folder.isValid(), "no temporary folder");
    const QString path = folder.filePath(QStringLiteral("burndown.png"));

    BurnDownChart chart;
    ShowForBench(chart);
    chart.Load(context.data.sprint);
    RequireNoMessageBox("burn-down chart");
    Require(chart.NoChartMessage().isEmpty(), "the burn-down chart shows no chart");
    for (int run = 0; run < context.options.runs; ++run) {
        QFile::remove(path);
        // The seam stands in for the user picking the file name.
        mv::SaveAsDialog::TestSeam fileName;
        fileName.queuePath(path);
        const BenchClock clock;
        chart.ExportPng();
        figure.program.push_back(clock.milliseconds());
        RequireNoMessageBox("burn-down PNG export");
        Require(QFile(path).size() > 0, "the PNG was not written");
    }
    return figure;
}
