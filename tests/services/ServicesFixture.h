#pragma once
// Shared set-up of the services tests: a fresh save folder, the real assets, a virtual wall clock,
// and analytics and social services that record what reaches them.

#include "core/Send.h"
#include "core/Subscriptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/time/WallClock.h"
#include "game/GameWiring.h"
#include "services/OstrelGames/AnalyticsManager.h"
#include "support/TestSupport.h"
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace services_test {

using namespace OstrelGames::Bundles::Internal;

class RecordingAnalytics final : public IAnalyticsService {
public:
    std::string_view Name() const override { return " (recording)"; }
    void Initialize(const SDKBundleSettings*) override { initialized = true; }
    bool IsInitialized() const override { return initialized; }
    void SendCustomEvent(std::string_view eventId) override { ids.emplace_back(eventId); }

    bool initialized = false;
    std::vector<std::string> ids;
};

class RecordingSocial final : public ISocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void(bool)> done) override {
        ++initCalls;
        pending = std::move(done);
    }
    void ActivateApp() override { ++activations; }
    void LogAppEvent(std::string_view name, const EventProperties* properties) override {
        std::string line(name);
        if (properties)
            for (const auto& [key, value] : *properties)
                line += " " + key + "=" + EventValueText(value);
        events.push_back(line);
    }
    // Finishes the initialisation the adapter asked for.
    void Complete(bool ok) {
        initialized = ok;
        auto done = std::move(pending);
        if (done)
            done(ok);
    }

    bool initialized = false;
    int initCalls = 0;
    int activations = 0;
    std::function<void(bool)> pending;
    std::vector<std::string> events;
};

// 2026-03-10 12:00:00 UTC.
constexpr int64_t START_UNIX = 1773144000;

class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture() {
        // Days are counted in local time; the fixture's dates are UTC midnights.
        setenv("TZ", "UTC", 1);
        tzset();
        engine::Paths::SetSaveDir(saveDir.Path());
        ConnectGameParts(); // the ports the boot component would wire
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        auto clockOwned = std::make_unique<engine::VirtualWallClock>(START_UNIX * 1000);
        clock = clockOwned.get();
        engine::WallClock::SetCurrent(std::move(clockOwned));
        auto analyticsOwned = std::make_unique<RecordingAnalytics>();
        analytics = analyticsOwned.get();
        analytics->initialized = true;
        Analytics::AnalyticsManager::SetService(std::move(analyticsOwned));
        auto socialOwned = std::make_unique<RecordingSocial>();
        social = socialOwned.get();
        social->initialized = true;
        Analytics::AnalyticsManager::SetSocialSdk(std::move(socialOwned));
    }

    // Frames of `dt` seconds until `seconds` have passed.
    void Step(double seconds, double dt = 1.0 / 60.0) {
        for (double t = 0.0; t < seconds - 1e-9; t += dt)
            engine.Frame(dt);
    }
    size_t CountId(const std::string& id) const {
        size_t n = 0;
        for (const auto& seen : analytics->ids)
            n += seen == id;
        return n;
    }

    testing_support::TempDir saveDir;
    engine::LogCapture log;
    engine::Engine engine;
    engine::VirtualWallClock* clock = nullptr;
    RecordingAnalytics* analytics = nullptr;
    RecordingSocial* social = nullptr;
};

// Counts one bus message kind and keeps the arguments of the last one.
struct MessageCounter {
    explicit MessageCounter(SendType type) : kind(type) {
        m_subscriptions.Add<&MessageCounter::On>(kind, this);
    }
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;
    void On(MsgArgs args) {
        ++count;
        last.assign(args.begin(), args.end());
    }
    SendType kind;
    int count = 0;
    std::vector<MsgValue> last;

private:
    Subscriptions m_subscriptions;
};

} // namespace services_test
