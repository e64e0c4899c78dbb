/*
 * Reads the process's memory use from the kernel's status text and writes the measurements of a
 * run as JSON. Both memory readers go through one line scanner that opens the file afresh, so a
 * figure holds for the moment of the call.
 */
#include "app/bot/RunFigures.h"

#include "engine/core/NumberText.h"

#include <fstream>
#include <sstream>

namespace bot {
namespace {

long StatusField(const char* name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The colon ends the name, so a longer field with the same beginning does not match. In
    // "VmRSS:   5120 kB" atol skips the padding and stops at the unit, giving 5120.
    const std::string prefix = std::string(name) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return 0;
}

} // namespace

long ResidentKiB() {
    return StatusField("VmRSS");
}

long PeakResidentKiB() {
    return StatusField("VmHWM");
}

double MillisecondsSince(SteadyTime start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string RunFigures::Json() const {
    std::ostringstream out;
    out << "{\n  \"bootMs\": " << engine::FormatFixed(bootMs, 3)
        << ",\n  \"wallSeconds\": " << engine::FormatFixed(wallSeconds, 3)
        << ",\n  \"playedSeconds\": " << engine::FormatFixed(playedSeconds, 3)
        << ",\n  \"peakRssKiB\": " << peakRssKiB << ",\n  \"memory\": [";
    for (size_t i = 0; i < memory.size(); ++i)
        out << (i ? "," : "")
            << "\n    {\"playedSeconds\": " << engine::FormatFixed(memory[i].playedSeconds, 3)
            << ", \"rssKiB\": " << memory[i].rssKiB << "}";
    out << "\n  ]\n}\n";
    return out.str();
}

} // namespace bot
