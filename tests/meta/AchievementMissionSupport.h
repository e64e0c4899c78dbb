#pragma once
// What the achievement and mission tests share: a temporary save folder, the shipped tables (or a
// copy with some replaced), the managers booted in the game's order, a recorder of bus messages,
// and a forked child that writes a save the test then reads back as a restart.

#include "config/RefDataMgr.h"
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
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/time/WallClock.h"
#include "game/BootTable.h"
#include "game/GameWiring.h"
#include "meta/AchievementMgr.h"
#include "meta/MissionMgr.h"
#include "support/BusRecorder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace meta_test {

using MetaBusRecorder = testing_support::BusRecorder;

// 2026-12-01 00:00:00 UTC.
constexpr int64_t META_START_SECONDS = 1796083200;

class MetaTest : public ::testing::Test {
protected:
    MetaTest() {
        engine::Paths::SetSaveDir(saveDir.Path());
        ConnectGameParts(); // the ports the boot component would wire
        engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(META_START_SECONDS * 1000));
        engine = std::make_unique<engine::Engine>();
    }
    ~MetaTest() override {
        engine.reset();
        engine::WallClock::SetCurrent(nullptr);
    }

    // Replaces a shipped table ("mission", "achievement" ...) before the tables load.
    void UseTable(const std::string& asset, const std::string& text) { m_overrides[asset] = text; }

    void LoadTables() {
        testing_support::UseTablesIn(assetsDir.Path(), m_overrides);
        engine->Routines().Start(RefDataMgr::Instance().Init());
    }

    // The models in boot order, as far as the factory manager.
    void InitManagers() {
        BootTable::RunOnly({"ResetWorldMgr", "CurrencyMgr", "MissionMgr", "CEOMgr", "UpgradeMgr",
                            "AchievementMgr", "BoostMgr", "OfflineMgr", "FactoryMgr"});
    }

    void Boot() {
        LoadTables();
        InitManagers();
    }

    FactoryInfo& Factory(int id) {
        FactoryInfo* factory = FactoryMgr::Instance().GetFactoryInfoFromID(id);
        if (factory == nullptr)
            throw std::runtime_error("no factory " + std::to_string(id));
        return *factory;
    }
    FloorInfo& Floor(int factoryID, int floorNumber) {
        FloorInfo* floor = Factory(factoryID).GetFloorInfoFromIndex(floorNumber - 1);
        if (floor == nullptr)
            throw std::runtime_error("no floor " + std::to_string(floorNumber));
        return *floor;
    }

    testing_support::TempDir saveDir;
    testing_support::TempDir assetsDir;
    std::unique_ptr<engine::Engine> engine;

private:
    std::map<std::string, std::string> m_overrides;
};

using testing_support::RunInChild;

} // namespace meta_test
