/*
 * Runs the benchmark's measurements on the default session and prints them, or creates the schema
 * the seed script fills. RunBenchmark opens the session, installs a PromptSeam so that any box
 * fails the run, and loads the seeded rows. It then builds the shared context with psql and the
 * floor client and runs every measurement step in a fixed order through Steps. Any BenchFailure
 * from a step ends the run with exit code 1 and nothing printed to stdout. The default session is
 * cleared again before each return taken after the benchmark context is built.
 */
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
#include "StoryCardsBench.h"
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

// Runs a step unless the options name another one; the note says what is measured.
class Steps {
public:
    Steps(const BenchContext& context, BenchReport& report)
        : m_context(context)
        , m_report(report)
    {
    }

    // The filter is a plain substring test on the note. For example, "--only burn" runs both
    // "burn-down chart" and "burn-down PNG export".
    template <class Measure> void run(const char* step, Measure measure)
    {
        if (!m_context.options.only.empty()
            && std::string(step).find(m_context.options.only) == std::string::npos)
            return;
        std::cerr << "bench: measuring " << step << "...\n";
        // A step may return one figure or several, and the overloads of add take either.
        add(measure(m_context));
    }

private:
    void add(BenchFigure figure) { m_report.add(std::move(figure)); }
    void add(std::vector<BenchFigure> figures)
    {
        for (BenchFigure& figure : figures)
            m_report.add(std::move(figure));
    }

    const BenchContext& m_context;
    BenchReport& m_report;
};

BenchReport measureAll(const BenchContext& context)
{
    BenchReport report;
    Steps steps(context, report);
    // Memory first: those samples run in processes of their own and are not
    // touched by what this one has loaded, but psql's peak reads the same cache.
    steps.run("backlog memory", MeasureBacklogMemory);
    // The remaining steps run in this order, which is also the order of the table's rows.
    steps.run("product backlog load", MeasureBacklogLoad);
    steps.run("all stories load", MeasureAllStoriesLoad);
    steps.run("filter by contained text", MeasureContainedTextFilter);
    steps.run("interactive actions", MeasureInteractive);
    steps.run("moves into a sprint and back", MeasureSprintMoves);
    steps.run("delete", MeasureDelete);
    steps.run("clone", MeasureClone);
    steps.run("sprint editor opening", MeasureSprintEditorOpening);
    steps.run("burn-down chart", MeasureBurnDownLoad);
    steps.run("importance save", MeasureImportanceSave);
    steps.run("database opening", MeasureOpenDatabase);
    steps.run("burn-down PNG export", MeasureBurnDownPng);
    steps.run("story cards", MeasureStoryCards);
    steps.run("psql start", MeasurePsqlStartup);
    return report;
}

} // namespace

int CreateBenchSchema(const BenchOptions& options)
{
    mv::Session session;
    if (!OpenBenchSession(session, options.connect))
        return 1;
    // The program's own schema preparation runs on the default session, so it must be set before
    // the call and cleared right after it.
    mv::Session::setDefault(&session);
    const mv::PromptSeam noBoxes;
    mv::ProgressWindow progress;
    const bool prepared = PrepareSchema(progress, session.user());
    mv::Session::setDefault(nullptr);
    // A box shown during preparation fails the creation even when PrepareSchema reports success,
    // and its texts become the message.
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
        // The floor's constructor connects and throws BenchFailure on failure, which the handler
        // below reports like any failed step.
        FloorClient floor(options.connect);
        // The context keeps references to the options and to the floor client, so both must
        // outlive every measurement. They do, because all steps run inside this block.
        const BenchContext context { options, *data, PsqlRunner(options.psql, options.connect), selfPath,
            floor };
        const BenchReport report = measureAll(context);
        // The core count passed to the table comes from std::thread::hardware_concurrency.
        report.print(std::cout, options.runs, static_cast<int>(std::thread::hardware_concurrency()));
    } catch (const BenchFailure& failure) {
        std::cerr << "bench: FAILED: " << failure.what() << '\n';
        mv::Session::setDefault(nullptr);
        return 1;
    }
    mv::Session::setDefault(nullptr);
    return 0;
}
