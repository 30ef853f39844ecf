/*
 * Reads this process's resident memory and its peak from Linux's /proc files, and can reset that
 * peak.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <string>

namespace {

long statusFieldKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = field + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

} // namespace

long ResidentKiB()
{
    return statusFieldKiB("VmRSS");
}

long PeakResidentKiB()
{
    return statusFieldKiB("VmHWM");
}

bool ResetPeakResident()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    // Writing 5 to clear_refs asks the kernel to reset the resident high-water mark.
    clearRefs << "5";
    clearRefs.flush();
    return clearRefs.good();
}
