#pragma once
// What the tip, spin and shop tests share: a fresh save folder, the shipped tables (or a copy with
// some replaced), a virtual wall clock the frames advance, the economy started in boot order, a
// recorder of bus messages and a forked child for restarts.

#include "config/RefDataMgr.h"
#include "core/CoDelegator.h"
#include "core/Send.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/ResetWorldMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/time/WallClock.h"
#include "game/BootTable.h"
#include "game/GameWiring.h"
#include "save/LocalSave.h"
#include "services/MyAdManager.h"
#include "services/NoAdsMgr.h"
#include "support/BusRecorder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tips_test {

// 2026-12-01 00:00:00 UTC.
constexpr int64_t START_SECONDS = 1796083200;

using MessageLog = testing_support::BusRecorder;

class MetaTest : public ::testing::Test {
protected:
    MetaTest() {
        engine::Paths::SetSaveDir(saveDir.Path());
        ConnectGameParts(); // the ports the boot component would wire
        auto clock = std::make_unique<engine::VirtualWallClock>(START_SECONDS * 1000);
        m_clock = clock.get();
        engine::WallClock::SetCurrent(std::move(clock));
        engine = std::make_unique<engine::Engine>();
    }
    ~MetaTest() override {
        engine.reset();
        engine::WallClock::SetCurrent(nullptr);
    }

    // Replaces a shipped table by asset name ("spin", "shop", ...) before loading.
    void UseTable(const std::string& asset, const std::string& text) { m_overrides[asset] = text; }

    // The tables in place (shipped, with the replacements) for a boot that loads them itself.
    void PrepareAssets() { testing_support::UseTablesIn(assetsDir.Path(), m_overrides); }
    void LoadTables() {
        PrepareAssets();
        CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
    }
    // The economy and the ad facade, in boot order.
    void InitEconomy() {
        BootTable::RunOnly({"ResetWorldMgr", "CurrencyMgr", "CEOMgr", "UpgradeMgr", "BoostMgr", "OfflineMgr",
                            "FactoryMgr", "NoAdsMgr", "MyAdManager"});
        MyAdManager::Instance().SetTipPresenter([this](const std::string& text) { adTips.push_back(text); });
    }
    void Boot() {
        LoadTables();
        InitEconomy();
    }

    engine::VirtualWallClock& Clock() { return *m_clock; }
    int64_t Now() const { return m_clock->NowUnixMillis() / 1000; }

    testing_support::TempDir saveDir;
    testing_support::TempDir assetsDir;
    std::unique_ptr<engine::Engine> engine;
    engine::LogCapture log;
    std::vector<std::string> adTips;

private:
    std::map<std::string, std::string> m_overrides;
    engine::VirtualWallClock* m_clock = nullptr;
};

using testing_support::RunInChild;

// A save late in the game: the top floor of factory 30 at level 25, prestiged `prestige` times. At
// five prestiges the whole income is about 1.5e305 per second, so an hour of it leaves the double
// range. Written before the boot reads it.
inline void WriteLateGameSave(int prestige) {
    LocalSave::SetInt("Factory_Platform_Lv_30", 3);
    LocalSave::SetInt("FLOOR_LEVEL_300_30", 25);
    LocalSave::SetInt("FLOOR_PRESTIGE_LEVEL_300_30", prestige);
}

} // namespace tips_test
