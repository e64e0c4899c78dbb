#pragma once
// The bot at play: once the game has booted it looks at the screen every half second of game
// time, asks its policy what to do and taps like a finger would, through the input layer. Between
// sessions it leaves the app the way a phone does (focus lost, the clock moves on, focus back).

#include "app/bot/BotPolicy.h"
#include "app/bot/BotReport.h"
#include "app/bot/RunFigures.h"
#include "app/bot/ScreenReader.h"
#include "app/bot/SessionPattern.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace engine {
class Engine;
}

namespace bot {

struct BotSettings {
    uint64_t seed = 0;
    double adRate = 0.0;
    SessionPattern sessions;
    std::string sessionsText;
    SteadyTime launchedAt = std::chrono::steady_clock::now(); // the process's start, for the boot time
};

class BotRunner {
public:
    static constexpr double LOOK_EVERY = 0.5;        // game seconds between looks
    static constexpr double SAMPLE_EVERY = 60.0;     // game seconds between cash-rate samples
    static constexpr double QUICK_RATE_EVERY = 10.0; // the rate the policy judges by follows sooner
    static constexpr double DRY_WINDOW = 7200.0;     // played seconds the dry stretch is measured in
    static constexpr double MEMORY_EVERY = 3600.0;   // played seconds between memory samples
    static constexpr double SETTLE_SECONDS = 3.0;    // what shows this early was there before
    static constexpr double STEER_HOLD = 0.7;        // a still press this long starts steering
    static constexpr double STEER_TURN = 1.5;        // then the sideways drag is held this long
    static constexpr float STEER_DRAG = 120.0f;      // pixels sideways

    BotRunner(BotSettings settings, std::function<bool()> ready);

    void Install(engine::Engine& engine);
    void Tick();
    // The run is over: the last figures go into the report.
    void Finish();

    const BotReport& Report() const { return m_report; }
    const RunFigures& Figures() const { return m_figures; }

private:
    void Act(const Choice& choice);
    void Observe(const ScreenView& view);
    void Sample(const ScreenView& view);
    void StartAway();
    double GameSeconds() const;

    BotSettings m_settings;
    std::function<bool()> m_ready;
    engine::Engine* m_engine = nullptr;
    engine::Random m_dice;
    ScreenReader m_reader;
    BotPolicy m_policy;
    BotReport m_report;
    RunFigures m_figures;
    SteadyTime m_playStart{};
    double m_nextMemory = 0.0;

    bool m_started = false;
    double m_startClock = 0.0; // wall clock at the start, seconds
    double m_played = 0.0;     // game time in sessions
    double m_lastTime = 0.0;   // engine time at the last tick
    double m_nextLook = 0.0;
    double m_sessionStart = 0.0; // played time the session began at
    int m_awayPhase = 0;         // 1: focus lost this frame, gain it on the next
    std::optional<glm::vec2> m_pendingUp;
    // A steer in progress: pressed at `m_steerFrom`, held still, moved sideways, held, released.
    struct Steer {
        glm::vec2 from{0.0f};
        float side = 0.0f;
        double startedAt = 0.0;
        int phase = 0; // 0 held still, 1 moved
    };
    std::optional<Steer> m_steer;
    bool TickSteer();

    // The cash rate over a window: what the player holds (cash and the coin store) plus what it
    // spent since the window began.
    struct EarningWindow {
        double from = 0.0;
        double worth = 0.0;
        double spent = 0.0;
        void Start(double at, double worthNow, double spentNow) {
            from = at;
            worth = worthNow;
            spent = spentNow;
        }
        // The rate since the window began; the next window begins now.
        double Take(double at, double worthNow, double spentNow) {
            const double span = at - from;
            const double earned = worthNow - worth + (spentNow - spent);
            Start(at, worthNow, spentNow);
            return span > 0.0 ? std::max(0.0, earned / span) : 0.0;
        }
    };
    double m_spent = 0.0;
    double m_lastWorth = 0.0;
    bool m_sampled = false;
    EarningWindow m_minute; // the report's samples, each game minute
    double m_nextSample = 0.0;
    double m_rate = 0.0;
    EarningWindow m_quick; // what the policy judges by
    double m_nextQuick = 0.0;
    double m_quickRate = 0.0;

    // The dry stretch.
    std::optional<double> m_dryFrom;
    // A world bought is seen when the unlock's price leaves the cash.
    std::optional<double> m_worldPrice;
    int m_factories = 1; // the first comes with the game
    int m_worlds = 0;    // entered after the first
    bool m_enteringWorld = false;
    int m_floors = 1;
    int m_floorsBefore = 1; // what the save had: milestones up to it are not this run's
};

} // namespace bot
