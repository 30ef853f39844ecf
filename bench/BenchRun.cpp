#include "BenchRun.h"

#include "BenchContext.h"
#include "BenchFailure.h"
#include "BenchReport.h"
#include "BurnDownBench.h"
#include "ImportanceSaveBench.h"
#include "InteractiveBench.h"
#include "MemoryBench.h"
#include "OpenDatabaseBench.h"
#include "SprintEditorBench.h"
#include "StoryLoadBench.h"
#include "StoryOperationsBench.h"

#include "db/SchemaVersion.h"
#include "framework/sql/Session.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/PromptSeam.h"

#include <QCoreApplication>

#include <iostream>
#include <thread>

namespace {

void note(const char* step)
{
    std::cerr << "bench: measuring " << step << "...\n";
}

BenchReport measureAll(const BenchContext& context)
{
    BenchReport report;
    // Memory first: those samples run in processes of their own and are not
    // touched by what this one has loaded, but psql's peak reads the same cache.
    note("backlog memory");
    for (BenchFigure& figure : MeasureBacklogMemory(context))
        report.add(std::move(figure));
    note("product backlog load");
    report.add(MeasureBacklogLoad(context));
    note("all stories load");
    report.add(MeasureAllStoriesLoad(context));
    note("filter by contained text");
    report.add(MeasureContainedTextFilter(context));
    note("interactive actions");
    for (BenchFigure& figure : MeasureInteractive(context))
        report.add(std::move(figure));
    note("moves into a sprint and back");
    for (BenchFigure& figure : MeasureSprintMoves(context))
        report.add(std::move(figure));
    note("delete");
    report.add(MeasureDelete(context));
    note("clone");
    report.add(MeasureClone(context));
    note("sprint editor opening");
    report.add(MeasureSprintEditorOpening(context));
    note("burn-down chart");
    report.add(MeasureBurnDownLoad(context));
    note("importance save");
    for (BenchFigure& figure : MeasureImportanceSave(context))
        report.add(std::move(figure));
    note("database opening");
    report.add(MeasureOpenDatabase(context));
    note("burn-down PNG export");
    report.add(MeasureBurnDownPng(context));
    // The story cards of 1,000 stories to the preview belong here once the story
    // cards are in: MeasureStoryCards(context), against the selects they send.
    report.add(MeasurePsqlStartup(context));
    return report;
}

} // namespace

int CreateBenchSchema(const BenchOptions& options)
{
    mv::Session session;
    if (!OpenBenchSession(session, options.connect))
        return 1;
    mv::Session::setDefault(&session);
    const mv::PromptSeam noBoxes;
    mv::ProgressWindow progress;
    const bool prepared = PrepareSchema(progress, session.user());
    mv::Session::setDefault(nullptr);
    if (!prepared || !noBoxes.shown().isEmpty()) {
        std::cerr << "bench: the schema could not be created: "
                  << noBoxes.shownTexts().join(QStringLiteral(" | ")).toStdString() << '\n';
        return 1;
    }
    return 0;
}

int RunBenchmark(const BenchOptions& options, const char* selfPath)
{
    mv::Session session;
    if (!OpenBenchSession(session, options.connect))
        return 1;
    mv::Session::setDefault(&session);
    // No box may wait for a click here; one that appears fails the run.
    const mv::PromptSeam noBoxes;
    const std::optional<BenchData> data = LoadBenchData();
    if (!data)
        return 1;
    try {
        FloorClient floor(options.connect);
        const BenchContext context { options, *data, PsqlRunner(options.psql, options.connect), selfPath, floor };
        const BenchReport report = measureAll(context);
        report.print(std::cout, options.runs, static_cast<int>(std::thread::hardware_concurrency()));
    } catch (const BenchFailure& failure) {
        std::cerr << "bench: FAILED: " << failure.what() << '\n';
        mv::Session::setDefault(nullptr);
        return 1;
    }
    mv::Session::setDefault(nullptr);
    return 0;
}
