#include "app/bot/BotRunner.h"

#include "app/bot/BotSteps.h"
#include "app/bot/ScreenNumber.h"
#include "config/RefUnits.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "engine/ui/ScreenQuery.h"

#include <cstdlib>
#include <string>

using engine::Input;
using engine::ScreenQuery;

namespace bot {
namespace {

PolicyConfig MakeConfig(double adRate) {
    PolicyConfig config;
    config.adRate = adRate;
    config.pages = Pages();
    return config;
}

// The floor the new-machine window shows: its one active model, "m<floor>".
std::optional<int> ShownFloor() {
    engine::Node* models = ScreenQuery::Find("NewFloorWindow/Root/Model").node;
    if (!models)
        return std::nullopt;
    for (size_t i = 0; i < models->ChildCount(); ++i) {
        engine::Node* model = models->Child(i);
        if (ScreenQuery::IsActive(*model) && model->Name().size() > 1 && model->Name()[0] == 'm')
            return std::atoi(model->Name().c_str() + 1);
    }
    return std::nullopt;
}

} // namespace

BotRunner::BotRunner(BotSettings settings, std::function<bool()> ready)
    : m_settings(std::move(settings)), m_ready(std::move(ready)), m_dice(m_settings.seed ^ 0xb07b07ULL),
      m_policy(MakeConfig(m_settings.adRate)) {
    m_report.seed = m_settings.seed;
    m_report.sessions = m_settings.sessionsText;
    m_report.adRate = m_settings.adRate;
}

void BotRunner::Install(engine::Engine& engine) {
    m_engine = &engine;
    engine.AddFrameStartHook([this] { Tick(); });
}

double BotRunner::GameSeconds() const {
    return engine::WallClock::Current().NowUnixSeconds() - m_startClock;
}

void BotRunner::StartAway() {
    const double away = m_settings.sessions.AwaySeconds();
    ++m_report.actions["session-end"];
    if (m_engine)
        m_engine->NotifyFocus(false);
    if (auto* clock = dynamic_cast<engine::VirtualWallClock*>(&engine::WallClock::Current()))
        clock->AddSeconds(away);
    else
        engine::Log::Warning("Bot: the wall clock is not virtual, time away does not pass");
    m_awayPhase = 1;
    m_sessionStart = m_played;
}

void BotRunner::Tick() {
    const double now = engine::Time::UnscaledTime();
    if (!m_started) {
        if (m_ready && !m_ready())
            return;
        m_started = true;
        // The amounts on screen are written with the unit table's suffixes.
        std::vector<std::string> units;
        for (int i = 0; const RefUnits* row = RefUnits::cacheMap.Find(i); ++i)
            units.push_back(row->Part);
        if (!units.empty())
            ScreenNumber::SetUnits(std::move(units));
        m_figures.bootMs = MillisecondsSince(m_settings.launchedAt);
        m_playStart = std::chrono::steady_clock::now();
        m_figures.memory.push_back({0.0, ResidentKiB()});
        m_nextMemory = MEMORY_EVERY;
        m_startClock = engine::WallClock::Current().NowUnixSeconds();
        m_lastTime = now;
        m_nextSample = SAMPLE_EVERY;
        return;
    }
    const double step = now - m_lastTime;
    m_lastTime = now;
    if (m_awayPhase == 1) {
        // Back from the time away, as the app comes to the front again.
        m_awayPhase = 0;
        if (m_engine)
            m_engine->NotifyFocus(true);
        return;
    }
    m_played += step;
    if (m_played >= m_nextMemory) {
        m_figures.memory.push_back({m_played, ResidentKiB()});
        m_nextMemory += MEMORY_EVERY;
    }
    if (m_pendingUp) {
        Input::InjectUp(*m_pendingUp);
        m_pendingUp.reset();
        return;
    }
    if (m_steer && TickSteer())
        return;
    if (!m_settings.sessions.Endless() && m_played - m_sessionStart >= m_settings.sessions.playSeconds) {
        StartAway();
        return;
    }
    if (m_played + 1e-9 < m_nextLook)
        return;
    m_nextLook = m_played + LOOK_EVERY;

    const ScreenView view = m_reader.Look(m_played, m_quickRate);
    Observe(view);
    if (std::getenv("FF_BOT_DUMP")) { // every offer seen, + tappable, - not, with its price
        std::string line = "Bot sees:";
        for (const auto& w : view.openWindows)
            line += " [" + w + "]";
        if (view.finger)
            line += " finger@" + engine::FormatShortest(view.finger->x) + "," +
                    engine::FormatShortest(view.finger->y);
        for (const Offer& o : view.offers)
            line += " " + o.id + (o.tappable ? "+" : "-") + engine::FormatShortest(o.price);
        engine::Log::Info(line);
    }
    const Choice choice = m_policy.Decide(view, m_dice.NextDouble());
    if (engine::Log::GetLevel() <= engine::LogLevel::Info)
        engine::Log::Info("Bot " + engine::FormatFixed(m_played, 1) + " s: cash " +
                          engine::FormatShortest(view.cash) + ", " + ActName(choice.act) + " " +
                          (choice.path.empty() ? choice.id : choice.path) + " (" + choice.reason + ")");
    Act(choice);

    if (m_played <= DRY_WINDOW) {
        if (m_policy.AnyAffordable(view) || choice.act == bot::Act::Buy) {
            m_dryFrom.reset();
        } else {
            if (!m_dryFrom)
                m_dryFrom = m_played;
            if (m_played - *m_dryFrom > m_report.longestDrySeconds) {
                m_report.longestDrySeconds = m_played - *m_dryFrom;
                m_report.longestDryFromSeconds = *m_dryFrom;
            }
        }
    }
}

void BotRunner::Observe(const ScreenView& view) {
    // Floors built: the new-machine window's model, or the working machines on the platform shown.
    const int announced = ShownFloor().value_or(0);
    const int working = ScreenReader::CountShown(BUILT_MACHINES);
    int floor = std::max(announced, working);
    // What a save already had when the bot came is no milestone of this run: the platform shows
    // its machines some time after the start, all at once, while a player builds one at a time.
    if (m_played < SETTLE_SECONDS || (working > m_floors + 1 && working > announced)) {
        m_floors = std::max(m_floors, floor);
        m_floorsBefore = m_floors;
    }
    if (floor > m_floors) {
        m_floors = floor;
        for (int milestone : {2, 5, 10})
            if (m_floors >= milestone && milestone > m_floorsBefore)
                m_report.Reach("floor " + std::to_string(milestone), GameSeconds(), m_played);
    }
    if (m_worldPrice) {
        // The unlock went through when its price left the cash.
        if (view.cash + 0.5 * *m_worldPrice <= m_lastWorth) {
            ++m_factories;
            m_report.Reach("factory " + std::to_string(m_factories) + " bought", GameSeconds(), m_played);
        }
        m_worldPrice.reset();
    }
    if (m_enteringWorld && !view.IsOpen("NewWorldWindow")) {
        m_enteringWorld = false;
        m_report.Reach("world " + std::to_string(++m_worlds + 1) + " entered", GameSeconds(), m_played);
        // The portal lands on the new world's first factory, which the control room then opens for
        // nothing: it is no purchase, but the next card's factory is one further on.
        ++m_factories;
    }
    const double worth = view.cash + view.coinStore.value_or(0.0);
    if (m_played >= m_nextSample) {
        m_rate = m_minute.Take(m_played, worth, m_spent);
        m_report.rates.push_back({GameSeconds() / 60.0, m_played, view.cash, m_rate});
        m_nextSample += SAMPLE_EVERY;
    }
    if (m_sampled && m_played >= m_nextQuick) {
        m_quickRate = m_quick.Take(m_played, worth, m_spent);
        m_nextQuick = m_played + QUICK_RATE_EVERY;
    }
    if (!m_sampled) {
        m_sampled = true;
        m_minute.Start(m_played, worth, m_spent);
        m_quick.Start(m_played, worth, m_spent);
        m_nextQuick = m_played + QUICK_RATE_EVERY;
    }
    m_lastWorth = worth;
}

// One frame of the steering gesture; false once it has let go.
bool BotRunner::TickSteer() {
    const double held = m_played - m_steer->startedAt;
    if (m_steer->phase == 0 && held >= STEER_HOLD) {
        Input::InjectMove(m_steer->from + glm::vec2(m_steer->side * STEER_DRAG, 0.0f));
        m_steer->phase = 1;
    } else if (m_steer->phase == 1 && held >= STEER_HOLD + STEER_TURN) {
        Input::InjectUp(m_steer->from + glm::vec2(m_steer->side * STEER_DRAG, 0.0f));
        m_steer.reset();
        m_nextLook = m_played + LOOK_EVERY;
    }
    return true;
}

void BotRunner::Act(const Choice& choice) {
    if (choice.act == bot::Act::Wait)
        return;
    if (choice.act == bot::Act::Steer && choice.point) {
        Input::InjectDown(*choice.point);
        m_steer = Steer{*choice.point, choice.steer, m_played, 0};
        ++m_report.actions[choice.id == "recentre" ? choice.id : ActName(choice.act)];
        m_policy.Tapped(choice, m_played);
        return;
    }
    glm::vec2 point{0.0f};
    if (choice.point) {
        point = *choice.point;
    } else {
        engine::Node* node = m_reader.NodeOf(choice.id);
        if (choice.act == bot::Act::Close && !node) {
            Input::QueueBack();
            ++m_report.actions["back"];
            return;
        }
        // The same test a finger passes: nothing hidden, covered or disabled is ever tapped.
        const auto at = node && ScreenReader::Tappable(*node) ? ScreenQuery::TapPoint(*node) : std::nullopt;
        if (!at) {
            ++m_report.actions["refused"];
            return;
        }
        point = *at;
    }
    Input::InjectDown(point);
    m_pendingUp = point;
    ++m_report.actions[ActName(choice.act)];
    m_policy.Tapped(choice, m_played);
    m_reader.Used(choice.id);
    // The end of the last world is shown only when it takes effect.
    if (choice.id == "world-enter")
        m_enteringWorld = true; // counted once the portal's window has gone
    if (choice.id == "game-clear")
        m_report.Reach("world reset", GameSeconds(), m_played);
    if (choice.act == bot::Act::Buy && choice.currency == Currency::Cash) {
        m_spent += choice.price;
        if (choice.id.rfind("world", 0) == 0)
            m_worldPrice = choice.price;
    }
}

void BotRunner::Finish() {
    m_report.gameSeconds = m_started ? GameSeconds() : 0.0;
    m_report.playedSeconds = m_played;
    m_figures.playedSeconds = m_played;
    m_figures.peakRssKiB = PeakResidentKiB();
    m_figures.wallSeconds = m_started ? MillisecondsSince(m_playStart) / 1000.0 : 0.0;
}

} // namespace bot
