#include "BenchOptions.h"
#include "BenchRun.h"
#include "CoreProbe.h"
#include "MemoryBench.h"

#include "framework/ui/Application.h"

#include <QApplication>

#include <cstdlib>

// The benchmark program; scripts/bench prepares a database and runs it.
int main(int argc, char** argv)
{
    const std::optional<BenchOptions> options = ParseBenchOptions(argc, argv);
    if (!options)
        return 2;
    if (options->mode == "cores")
        return PrintCoresFastestFirst();
    // The panels are real widgets; they need no real screen to be measured, only one
    // of a desktop's size.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" MARVOLANE_BENCH_SCREEN, 1);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    mv::Application::setUpLocale();
    // The program's own start-up settings, so its code is measured as it runs there.
    mv::Application::keepFreedMemory();
    if (options->mode == "schema")
        return CreateBenchSchema(*options);
    if (options->mode == "memory")
        return RunMemorySample(*options);
    return RunBenchmark(*options, "/proc/self/exe");
}
