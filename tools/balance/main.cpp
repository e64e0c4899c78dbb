// Balance report: an idealised player run through the economy models alone (no scene), printing the
// game time at which the first factory and the first world reach their milestones.
//
// The player collects every store once a second and then buys the cheapest step it can afford,
// again and again, only through what the game offers: a floor whose build marker shows, the
// building permit that starts a timed floor, a floor level, a platform room, the harvester, a
// research item, or the next factory once the current one is complete.
// Income per second is the floors' income plus the harvester's wood, taken as one felled tree a
// second (--trees to change it; the real rate depends on how the player steers).
//
//   ff-balance [--assets DIR] [--hours H] [--trees N]

#include "config/RefDataMgr.h"
#include "config/RefFloor.h"
#include "config/RefWorld.h"
#include "core/CoDelegator.h"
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

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Milestone {
    std::string name;
    long second = -1;
};

std::string Clock(long seconds) {
    if (seconds < 0)
        return "not reached";
    char text[32];
    std::snprintf(text, sizeof text, "%ldh %02ldm %02lds", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

struct Step {
    double cost = 0.0;
    std::function<bool()> buy;
    std::string what;
};

class Player {
public:
    explicit Player(double trees) : m_trees(trees) {}

    // Every affordable step, cheapest first by one pass: returns false when nothing is affordable.
    bool BuyCheapest() {
        FactoryMgr& factories = FactoryMgr::Instance();
        FactoryInfo* factory = factories.GetCurrentFactory();
        const double cash = CurrencyMgr::Instance().Gold();
        Step best;
        bool found = false;
        auto consider = [&](double cost, std::function<bool()> buy, std::string what) {
            if (cost <= cash && (!found || cost < best.cost)) {
                best = {cost, std::move(buy), std::move(what)};
                found = true;
            }
        };
        if (factory->PlatformLv() < 1) {
            if (factory->CanUnlockFactory())
                consider(
                    factory->GetLastFloor(false)->GetUnlockCost(),
                    [factory] { return factory->TryUnlockFactory(); }, "factory");
        } else {
            for (const auto& floor : factory->FloorDic()) {
                FloorInfo* f = floor.get();
                if (f->State == FloorState::Unlock && !f->IsMax())
                    consider(
                        f->GetUpgradeCost(), [f] { return f->TryUpgrade(); }, "level");
                else if ((f->State == FloorState::Lock || f->State == FloorState::CompleteCutDown) &&
                         !f->IsLock())
                    consider(
                        f->GetUnlockCost(), [f] { return f->TryUnlock(false, false, false) || true; },
                        "floor");
            }
            // A timed floor starts only as the game starts it: by its platform upgrade or by the
            // platform's building permit.
            if (const FloorInfo* permit = factory->GetPermitFloor();
                permit != nullptr && permit->State == FloorState::Lock)
                consider(
                    permit->GetUnlockCost(), [factory] { return factory->TryStartPermit(); }, "permit");
            if (!factory->IsMaxPlatform())
                consider(
                    factory->GetPlatformUpgradeCost(), [factory] { return factory->TryUpgradePlatform(); },
                    "platform");
            if (!factory->IsMaxHarvester())
                consider(
                    factory->GetHarvesterUpgradeCost(), [factory] { return factory->TryUpgradeHarvester(); },
                    "harvester");
        }
        for (UpgradeInfo* item : UpgradeMgr::Instance().GetTypeList(UpgradeType::Common))
            if (item->CanUpgrade())
                consider(
                    item->GetCost(),
                    [item] {
                        item->Upgrade(false);
                        return true;
                    },
                    "research");
        if (!found)
            return false;
        return best.buy();
    }

    // One second of play: income into the stores, everything collected.
    void Earn() {
        FactoryMgr& factories = FactoryMgr::Instance();
        for (const auto& [id, factory] : factories.FactoryDic()) {
            if (factory->PlatformLv() < 1)
                continue;
            factory->AddCoin(factory->FloorsPerSecondIncome + m_trees * factory->gain);
            factory->CollectCoin();
        }
    }

private:
    double m_trees;
};

} // namespace

int main(int argc, char** argv) {
    double hours = 12.0;
    double trees = 1.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        const std::string_view value = argv[i + 1];
        double number = 0.0;
        const auto parsed = std::from_chars(value.data(), value.data() + value.size(), number);
        if (flag == "--assets")
            engine::Paths::SetAssetsDir(std::string(value));
        else if ((flag == "--hours" || flag == "--trees") && parsed.ec == std::errc() && number >= 0)
            (flag == "--hours" ? hours : trees) = number;
        else {
            std::fprintf(stderr, "usage: ff-balance [--assets DIR] [--hours H] [--trees N]\n");
            return 2;
        }
    }
    if (engine::Paths::AssetsDir().empty())
        engine::Paths::SetAssetsDir(FF_SOURCE_ASSETS_DIR);
    engine::Log::SetLevel(engine::LogLevel::Warning);
    const auto saveDir =
        std::filesystem::temp_directory_path() / ("ff-balance-" + std::to_string(::getpid()));
    std::filesystem::remove_all(saveDir);
    engine::Paths::SetSaveDir(saveDir);
    engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(int64_t{1796083200} * 1000));
    engine::Engine engine;
    CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
    if (RefFloor::cacheMap.Empty() || RefWorld::cacheMap.Empty()) {
        std::fprintf(stderr, "ff-balance: no floor or world table under %s (use --assets DIR)\n",
                     engine::Paths::AssetsDir().string().c_str());
        return 1;
    }
    BootTable::RunOnly(
        {"ResetWorldMgr", "CurrencyMgr", "CEOMgr", "UpgradeMgr", "BoostMgr", "OfflineMgr", "FactoryMgr"});
    FactoryMgr& factories = FactoryMgr::Instance();

    const RefWorld* world = factories.RefWorld;
    const int worldEnd = world ? world->EndFactory : 4;
    std::vector<Milestone> milestones = {{"floor 2"},
                                         {"floor 5"},
                                         {"platform room 2"},
                                         {"platform room 3"},
                                         {"floor 10 (factory 1 complete)"},
                                         {"factory 2 bought"},
                                         {"factory 3 bought"},
                                         {"factory 4 bought"}};
    milestones.push_back({"world end (factory " + std::to_string(worldEnd) + " complete)"});
    auto mark = [&](size_t index, bool reached, long second) {
        if (reached && milestones[index].second < 0)
            milestones[index].second = second;
    };

    Player player(trees);
    const long limit = static_cast<long>(hours * 3600);
    long second = 0;
    for (; second <= limit; ++second) {
        if (second > 0) {
            engine.Frame(1.0);
            factories.Update();
            player.Earn();
        }
        for (int guard = 0; guard < 1000 && player.BuyCheapest(); ++guard) {
        }
        FactoryInfo* current = factories.GetCurrentFactory();
        // Move on once the current factory is complete and the next one is in this world.
        if (current->IsCompleted() && factories.CurFactoryID() < worldEnd)
            factories.SetCurFactoryID(factories.CurFactoryID() + 1);
        const FactoryInfo& first = *factories.GetFactoryInfoFromID(1);
        mark(0, first.GetFloorInfoFromIndex(1)->Level() > 0, second);
        mark(1, first.GetFloorInfoFromIndex(4)->Level() > 0, second);
        mark(2, first.PlatformLv() >= 2, second);
        mark(3, first.PlatformLv() >= 3, second);
        mark(4, first.IsCompleted(), second);
        for (int f = 2; f <= 4; ++f)
            mark(static_cast<size_t>(3 + f), factories.GetFactoryInfoFromID(f)->PlatformLv() >= 1, second);
        const bool worldDone = factories.GetFactoryInfoFromID(worldEnd)->IsCompleted();
        mark(milestones.size() - 1, worldDone, second);
        if (worldDone)
            break;
    }

    std::printf("Balance report: first factory and first world (%.0f tree(s) felled per second)\n\n", trees);
    std::printf("| milestone | game time | seconds |\n|---|---|---|\n");
    for (const Milestone& m : milestones)
        std::printf("| %s | %s | %ld |\n", m.name.c_str(), Clock(m.second).c_str(), m.second);
    std::printf("\nend: %s of play, cash %.6g, income %.6g per second\n",
                Clock(std::min(second, limit)).c_str(), CurrencyMgr::Instance().Gold(),
                factories.FactoriesPerSecondIncome);
    std::filesystem::remove_all(saveDir);
    return 0;
}
