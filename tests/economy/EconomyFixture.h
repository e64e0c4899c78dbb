#pragma once
// A fresh economy for one test: a temporary save folder, the shipped tables (or a copy with some
// tables replaced), a virtual wall clock that the frames advance, and the managers initialised in
// boot order. Also a recorder for bus messages.

#include "config/RefDataMgr.h"
#include "config/RefFloor.h"
#include "core/Send.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/OfflineMgr.h"
#include "economy/ResetWorldMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/time/WallClock.h"
#include "save/LocalSave.h"
#include "support/BusRecorder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace economy_test {

// 2026-12-01 00:00:00 UTC.
constexpr int64_t START_SECONDS = 1796083200;

using BusRecorder = testing_support::BusRecorder;

class EconomyTest : public ::testing::Test {
protected:
    EconomyTest();
    ~EconomyTest() override;

    // Replaces shipped tables by name ("floor", "product", ...) before loading.
    void UseTable(const std::string& asset, const std::string& text) { m_overrides[asset] = text; }
    // Tables, then the managers in boot order (wallet, CEOs, research, boosts, offline, factories).
    void Boot();
    void LoadTables();
    // The tables in place for a boot that loads them itself.
    void PrepareAssets();
    void InitManagers();

    // Frames of `dt` seconds until `seconds` of game time have passed, with the factory manager
    // updated each frame as in play.
    void Play(double seconds, double dt = 0.25);
    void Frame(double dt);

    engine::VirtualWallClock& Clock() { return *m_clock; }
    int64_t Now() const;

    FactoryMgr& Factories() { return FactoryMgr::Instance(); }
    CurrencyMgr& Wallet() { return CurrencyMgr::Instance(); }
    FactoryInfo& Factory(int id);
    FloorInfo& Floor(int factoryID, int floorNumber);

    testing_support::TempDir saveDir;
    testing_support::TempDir assetsDir;
    std::unique_ptr<engine::Engine> engine;

private:
    std::map<std::string, std::string> m_overrides;
    engine::VirtualWallClock* m_clock = nullptr;
};

} // namespace economy_test
