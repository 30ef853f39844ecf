/*
 * Measures the memory that loading the large backlog adds, with the loading done in a child
 * process. MeasureBacklogMemory builds the backlog select once. Each run then starts context.self
 * with the "memory" arguments, reads the two KiB numbers it prints, and asks psql for its peak on
 * that same select. RunMemorySample is the child's side: it opens its own session, shows an empty
 * backlog, resets the high-water mark, then reports peak and resident growth across the load.
 */
#include "MemoryBench.h"

#include "BenchContext.h"
#include "BenchFailure.h"
#include "ChildProcess.h"
#include "ProcessMemory.h"

#include "backlog/StoryBrowse.h"
#include "framework/sql/Session.h"

#include <optional>

#include <iostream>
#include <sstream>

namespace {

constexpr double KiBPerMiB = 1024.0;

} // namespace

std::vector<BenchFigure> MeasureBacklogMemory(const BenchContext& context)
{
    BenchFigure figure { "backlog_memory_100k", "backlog memory: peak added (psql: peak)",
        context.data.backlogRows, "MiB", {}, {}, 0.75, {}, std::nullopt, std::nullopt };
    BenchFigure held { "", "backlog memory: held once loaded", context.data.backlogRows, "MiB", {}, {},
        std::nullopt, {}, std::nullopt, std::nullopt };
    std::string select;
    {
        // The panel here only builds the select text given to psql; it is neither shown nor
        // loaded.
        StoryBrowse panel;
        panel.InitProductBacklog();
        panel.SetProductId(context.data.backlogProduct);
        select = panel.BuildQuery().text();
    }
    for (int run = 0; run < context.options.runs; ++run) {
        const ChildRun sample
            = RunChild({ context.self, "memory", "--connect", context.options.connect }, true);
        long peakAdded = -1;
        long heldKiB = -1;
        // A number that cannot be read leaves -1; only the peak is checked below.
        std::istringstream(sample.output) >> peakAdded >> heldKiB;
        Require(sample.exitCode == 0 && peakAdded >= 0, "the memory sample failed");
        // KiB to MiB: 512,000 KiB gives 500 MiB.
        figure.program.push_back(static_cast<double>(peakAdded) / KiBPerMiB);
        held.program.push_back(static_cast<double>(heldKiB) / KiBPerMiB);
        figure.psql.push_back(static_cast<double>(context.psql.commandPeakKiB(select)) / KiBPerMiB);
    }
    return { figure, held };
}

int RunMemorySample(const BenchOptions& options)
{
    mv::Session session;
    if (!OpenBenchSession(session, options.connect))
        return 1;
    mv::Session::setDefault(&session);
    const std::optional<BenchData> data = LoadBenchData();
    if (!data)
        return 1;

    StoryBrowse panel;
    panel.InitProductBacklog();
    ShowForBench(panel);
    // Whatever start-up needed at its peak is not the backlog's doing.
    const bool reset = ResetPeakResident();
    // Where the reset fails, the high-water mark would still include start-up, so the current
    // resident size becomes the base instead.
    const long peakBefore = reset ? PeakResidentKiB() : ResidentKiB();
    const long residentBefore = ResidentKiB();
    const bool loaded = panel.ShowProductBacklog(data->backlogProduct);
    // The paint happens before the readings, so the memory it needs counts toward the load.
    PaintNow(*panel.m_array.viewport());
    const long peakAfter = PeakResidentKiB();
    const long residentAfter = ResidentKiB();
    if (!loaded || panel.m_array.rowCount() != data->backlogRows) {
        std::cerr << "bench: the memory sample did not load the backlog\n";
        return 1;
    }
    // Two numbers on one line, peak first, the order in which the parent reads them.
    std::cout << (peakAfter - peakBefore) << ' ' << (residentAfter - residentBefore) << std::endl;
    mv::Session::setDefault(nullptr);
    return 0;
}
