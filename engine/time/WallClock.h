#pragma once
// The wall clock behind an interface: the system clock in play; a virtual clock in tests and under
// --clock-start / --clock-speed, advanced by the frame loop so headless runs stay deterministic.

#include <cstdint>
#include <memory>

namespace engine {

class WallClock {
public:
    // The span every clock reads within: the years 1 to 9999, the years a saved date can spell.
    // A device clock outside it is read as the nearest end, so no timestamp sum can overflow.
    static constexpr int64_t MIN_UNIX_SECONDS = -62135596800; // 0001-01-01 00:00:00
    static constexpr int64_t MAX_UNIX_SECONDS = 253402300799; // 9999-12-31 23:59:59
    static constexpr int64_t MIN_UNIX_MILLIS = MIN_UNIX_SECONDS * 1000;
    static constexpr int64_t MAX_UNIX_MILLIS = MAX_UNIX_SECONDS * 1000 + 999;
    static int64_t ClampMillis(int64_t millis) {
        return millis < MIN_UNIX_MILLIS   ? MIN_UNIX_MILLIS
               : millis > MAX_UNIX_MILLIS ? MAX_UNIX_MILLIS
                                          : millis;
    }

    virtual ~WallClock() = default;
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    virtual int64_t NowUnixMillis() const = 0;
    // Called once per frame with the frame's real duration.
    virtual void Advance(double /*unscaledSeconds*/) {}

    double NowUnixSeconds() const { return static_cast<double>(NowUnixMillis()) / 1000.0; }

    // The process-wide clock; the system clock unless replaced.
    static WallClock& Current();
    static void SetCurrent(std::unique_ptr<WallClock> clock);
};

class SystemWallClock final : public WallClock {
public:
    int64_t NowUnixMillis() const override;
};

// A settable clock: starts at a given time and advances by `speed` times each frame's duration.
class VirtualWallClock final : public WallClock {
public:
    explicit VirtualWallClock(int64_t startUnixMillis, double speed = 1.0)
        : m_nowMillis(static_cast<double>(startUnixMillis)), m_speed(speed) {}

    int64_t NowUnixMillis() const override;
    void Advance(double unscaledSeconds) override { m_nowMillis += unscaledSeconds * 1000.0 * m_speed; }

    void SetUnixMillis(int64_t millis) { m_nowMillis = static_cast<double>(millis); }
    void SetUnixSeconds(int64_t seconds) { SetUnixMillis(seconds * 1000); }
    void AddSeconds(double seconds) { m_nowMillis += seconds * 1000.0; }
    void SetSpeed(double speed) { m_speed = speed; }

private:
    double m_nowMillis;
    double m_speed;
};

} // namespace engine
