#include "engine/platform/Host.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/input/Input.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <thread>

namespace engine {
namespace {
// Frame times reserved up front; longer runs grow the list as they go.
constexpr uint64_t MAX_RESERVED_FRAMES = 1u << 20;
} // namespace

std::string FrameStats::Report() const {
    if (m_millis.empty())
        return "frames: 0";
    std::vector<double> sorted = m_millis;
    std::sort(sorted.begin(), sorted.end());
    const double total = std::accumulate(sorted.begin(), sorted.end(), 0.0);
    const size_t p99 = std::min(
        sorted.size() - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1);
    return "frames: " + std::to_string(sorted.size()) + ", total: " + FormatFixed(total / 1000.0, 6) +
           " s, ms/frame mean " + FormatFixed(total / static_cast<double>(sorted.size()), 4) + " median " +
           FormatFixed(sorted[(sorted.size() - 1) / 2], 4) + " min " + FormatFixed(sorted.front(), 4) +
           " max " + FormatFixed(sorted.back(), 4) + " p99 " + FormatFixed(sorted[p99], 4);
}

bool Host::ShouldStop(uint64_t frames, double seconds, const HostOptions& options) const {
    if (m_quitRequested || QuitSignals::Received())
        return true;
    if (options.maxFrames && frames >= *options.maxFrames)
        return true;
    if (options.maxSeconds && seconds + 1e-9 >= *options.maxSeconds)
        return true;
    return false;
}

int HeadlessHost::Run(Engine& engine, const HostOptions& options) {
    using Clock = std::chrono::steady_clock;
    // Injected pointer events (tests, scripts) reach the UI as a window's would.
    Input::Install(engine);
    EventSystem::Install(engine);
    Screen::SetSize(options.windowWidth, options.windowHeight);
    if (options.recordFrameTimes && options.maxFrames)
        m_stats.Reserve(static_cast<size_t>(std::min<uint64_t>(*options.maxFrames, MAX_RESERVED_FRAMES)));
    uint64_t frames = 0;
    double seconds = 0.0;
    bool focusSent = false;
    const auto start = Clock::now();
    if (options.realTime) {
        // The schedule on the system clock, so what a run killed from outside had played can be
        // told from the moment it was killed.
        const auto unixMillis = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
        Log::Debug("Host: real time: game second 0 is due at unix ms " + std::to_string(unixMillis));
    }
    while (!ShouldStop(frames, seconds, options)) {
        if (options.realTime) // due times from the start, so a late frame does not push back the rest
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
        const auto begin = Clock::now();
        engine.Frame(options.fixedStep);
        if (engine.StopRequested())
            return *engine.StopRequested();
        if (!focusSent) {
            // A window reports focus after it first shows; headless runs do the same after frame one.
            engine.NotifyFocus(true);
            focusSent = true;
        }
        if (options.recordFrameTimes)
            m_stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        ++frames;
        seconds = static_cast<double>(frames) * options.fixedStep; // no drift from summing steps
    }
    engine.NotifyQuit();
    return 0;
}

} // namespace engine
