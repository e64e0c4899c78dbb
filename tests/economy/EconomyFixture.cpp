/*
 * Builds the world an economy test runs in and drives it frame by frame. The constructor sets the
 * save folder, the ports and the virtual clock before it creates the engine. Boot then loads the
 * tables and starts the managers, so table overrides must be registered before it. Play repeats
 * Frame, which advances the engine and then updates the factories.
 */
#include "EconomyFixture.h"

#include "core/CoDelegator.h"
#include "game/BootTable.h"
#include "game/GameWiring.h"

namespace economy_test {

EconomyTest::EconomyTest() {
    engine::Paths::SetSaveDir(saveDir.Path());
    ConnectGameParts(); // the ports the boot component would wire
    auto clock = std::make_unique<engine::VirtualWallClock>(START_SECONDS * 1000);
    // The raw pointer is kept because ownership moves to WallClock on the next line.
    m_clock = clock.get();
    engine::WallClock::SetCurrent(std::move(clock));
    engine = std::make_unique<engine::Engine>();
}

EconomyTest::~EconomyTest() {
    // The engine goes first, while the clock it was created under is still installed.
    engine.reset();
    engine::WallClock::SetCurrent(nullptr);
}

void EconomyTest::PrepareAssets() {
    testing_support::UseTablesIn(assetsDir.Path(), m_overrides);
}

void EconomyTest::LoadTables() {
    PrepareAssets();
    CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
}

void EconomyTest::InitManagers() {
    BootTable::RunOnly(
        {"ResetWorldMgr", "CurrencyMgr", "CEOMgr", "UpgradeMgr", "BoostMgr", "OfflineMgr", "FactoryMgr"});
}

void EconomyTest::Boot() {
    LoadTables();
    InitManagers();
}

void EconomyTest::Frame(double dt) {
    engine->Frame(dt);
    FactoryMgr::Instance().Update();
}

void EconomyTest::Play(double seconds, double dt) {
    // Adding 0.5 rounds to the nearest frame count: 0.3 / 0.1 is slightly under 3 in doubles and
    // would otherwise be cut to 2.
    const auto frames = static_cast<long>(seconds / dt + 0.5);
    for (long i = 0; i < frames; ++i)
        Frame(dt);
}

int64_t EconomyTest::Now() const {
    return m_clock->NowUnixMillis() / 1000;
}

FactoryInfo& EconomyTest::Factory(int id) {
    FactoryInfo* factory = FactoryMgr::Instance().GetFactoryInfoFromID(id);
    if (factory == nullptr)
        throw std::runtime_error("no factory " + std::to_string(id));
    return *factory;
}

FloorInfo& EconomyTest::Floor(int factoryID, int floorNumber) {
    FloorInfo* floor = Factory(factoryID).GetFloorInfoFromIndex(floorNumber - 1);
    if (floor == nullptr)
        throw std::runtime_error("no floor " + std::to_string(floorNumber) + " in factory " +
                                 std::to_string(factoryID));
    return *floor;
}

} // namespace economy_test
