#pragma once
// The two hosts drive the same loop: Engine::Frame, then drawing (windowed only).
// Both deliver focus and quit to the scene's components.

#include "engine/core/Engine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct HostOptions {
    double fixedStep = 1.0 / 60.0;     // headless frame step in seconds
    std::optional<uint64_t> maxFrames; // stop after this many frames
    std::optional<double> maxSeconds;  // stop after this much game (unscaled) time
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Forest Factory";
    bool recordFrameTimes = false;
    bool realTime = false; // headless: sleep so each frame starts when its game time is due
};

// Wall time spent on each frame's work, for --benchmark reports.
class FrameStats {
public:
    void Reserve(size_t frames) { m_millis.reserve(frames); }
    void Add(double millis) { m_millis.push_back(millis); }
    size_t Count() const { return m_millis.size(); }
    // "frames: N, total: T s, ms/frame mean ... min ... max ... p99 ..."
    std::string Report() const;

private:
    std::vector<double> m_millis;
};

class Host {
public:
    virtual ~Host() = default;
    // Runs until the frame or time limit, or until the user quits. Returns the process exit code.
    virtual int Run(Engine& engine, const HostOptions& options) = 0;
    const FrameStats& Stats() const { return m_stats; }
    // Ask the loop to end after the current frame (quit is still delivered).
    void RequestQuit() { m_quitRequested = true; }

protected:
    bool ShouldStop(uint64_t frames, double seconds, const HostOptions& options) const;
    FrameStats m_stats;
    bool m_quitRequested = false;
};

class HeadlessHost final : public Host {
public:
    int Run(Engine& engine, const HostOptions& options) override;
};

} // namespace engine
