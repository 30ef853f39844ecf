/*
 * Ranks the cores this process may run on by how fast each follows a chain of dependent reads
 * through a 32 MiB array (4 << 20 eight-byte words). The process pins itself to each allowed core
 * in turn and keeps the best of three timings. It then restores its original affinity and sorts
 * the cores by those times. PrintCoresFastestFirst writes the order on one line and fails when no
 * core could be timed.
 */
#include "CoreProbe.h"

#include "BenchClock.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <utility>
#include <vector>

namespace {

// Larger than any core's caches, so every read waits on memory.
constexpr std::size_t ProbeWords = std::size_t { 4 } << 20;
constexpr int ProbeTries = 3;

std::vector<std::uint64_t> probeMemory()
{
    std::vector<std::uint64_t> words(ProbeWords);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = i * 2654435761u;
    return words;
}

// Each read's place depends on the word read before it, so the reads cannot overlap.
std::uint64_t chaseOnce(const std::vector<std::uint64_t>& words)
{
    std::uint64_t sum = 0;
    std::size_t at = 0;
    for (const std::uint64_t word : words) {
        // Adding the running sum makes each index depend on the last value read. Masking with size
        // - 1 wraps it into the array.
        at = (at + word + sum) & (words.size() - 1);
        sum += words[at];
    }
    return sum;
}

bool runOn(int core)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    // Pid 0 applies to the calling thread. A core it cannot move to is left out of the ranking.
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

// Where the sums go, so that the reads are not optimised away.
volatile std::uint64_t probeSink = 0;

double bestMilliseconds(const std::vector<std::uint64_t>& words)
{
    double best = 0;
    for (int attempt = 0; attempt < ProbeTries; ++attempt) {
        const BenchClock clock;
        probeSink = chaseOnce(words);
        const double taken = clock.milliseconds();
        // The minimum of the tries is kept, which discards runs slowed by interruptions.
        best = attempt == 0 ? taken : std::min(best, taken);
    }
    return best;
}

} // namespace

std::vector<int> CoresFastestFirst()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Without the allowed set nothing is probed, and the empty result makes PrintCoresFastestFirst
    // return 1.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return {};
    const std::vector<std::uint64_t> words = probeMemory();
    std::vector<std::pair<double, int>> timed;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &allowed) && runOn(core))
            timed.emplace_back(bestMilliseconds(words), core);
    // The original set is restored so that the probing leaves the process free to run anywhere
    // again.
    sched_setaffinity(0, sizeof allowed, &allowed);
    // Pairs sort by time and then by core number, so equal times keep the lower core first.
    std::sort(timed.begin(), timed.end());
    std::vector<int> cores;
    for (const auto& [milliseconds, core] : timed)
        cores.push_back(core);
    return cores;
}

int PrintCoresFastestFirst()
{
    const std::vector<int> cores = CoresFastestFirst();
    for (std::size_t i = 0; i < cores.size(); ++i)
        std::cout << (i ? " " : "") << cores[i];
    std::cout << "\n";
    return cores.empty() ? 1 : 0;
}
