/*
 * Models one factory: its floors, its coin store, its platform and harvester levels and the
 * factors behind its income. Floor incomes are summed into FloorsPerSecondIncome, AddCoin puts
 * boosted payments into the store, and CollectCoin moves the store to the wallet. Platform and
 * harvester upgrades read their price before raising the level, because the price depends on it.
 * Both levels are saved as they change, while the store is written only by SaveData, which Reset
 * also calls. Messages about the store and the levels go out only for the factory currently
 * chosen.
 */
#include "economy/FactoryInfo.h"

#include "config/CompositeFormat.h"
#include "config/RefFloor.h"
#include "core/Send.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/EconomyPorts.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/Money.h"
#include "economy/OfflineMgr.h"
#include "engine/core/Log.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"
#include "save/StoredValue.h"

#include <cmath>

namespace {

double Cash() {
    return CurrencyMgr::Instance().Gold();
}

} // namespace

FactoryInfo::FactoryInfo(int _factoryID, const std::vector<const RefFloor*>& refFloorList)
    : FactoryID(_factoryID) {
    m_platformlv = StoredValue::ReadInt(GetSaveKey(Factory_Platform_Lv), 0, 0, StoredValue::MAX_LEVEL);
    // A factory with nothing saved starts with its harvester at level 1 but its platform at 0.
    m_harvesterlv = StoredValue::ReadInt(GetSaveKey(Factory_Harvester_Lv), 1, 0, StoredValue::MAX_LEVEL);
    const std::string coinText = LocalSave::GetString(GetSaveKey(FACTORY_COIN_KEY), "0");
    double coin = 0.0;
    if (!SaveFormat::TryParseDouble(coinText, coin) || !std::isfinite(coin)) {
        if (coinText != "0")
            engine::Log::Error("FactoryInfo " + std::to_string(FactoryID) + ": coin store \"" +
                               StoredValue::ForLog(coinText) + "\" is not a number; it starts at 0");
        coin = 0.0;
    }
    coin = StoredValue::ClampAmount(GetSaveKey(FACTORY_COIN_KEY), coin);
    // Assigned directly, because SetCoin would ask the factory manager for the current factory and
    // might send a message while this object is still being built.
    m_coin = coin;
    for (const RefFloor* row : refFloorList) {
        if (row == nullptr)
            continue;
        auto floor = std::make_unique<FloorInfo>(*this, *row);
        // A later row for the same floor takes the earlier one's place.
        bool replaced = false;
        for (auto& existing : floorDic) {
            if (existing->FloorID == floor->FloorID) {
                // Overwriting the slot keeps the list order, which GetLastFloor and IsUnlock
                // depend on.
                existing = std::move(floor);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            floorDic.push_back(std::move(floor));
    }
    // Gives OffTimeGain a sum to work with from the start; at 0 it would pay nothing.
    RefreshSecondIncome();
}

FactoryInfo::~FactoryInfo() = default;

std::string FactoryInfo::GetSaveKey(std::string_view key) const {
    // The factory number keeps the saves apart: key "A" of factory 2 is stored as "A_2".
    return FormatComposite("{0}_{1}", {key, FactoryID});
}

void FactoryInfo::SetPlatformLv(int value) {
    m_platformlv = value;
    LocalSave::SetInt(GetSaveKey(Factory_Platform_Lv), value);
}

void FactoryInfo::SetHarvesterLv(int value) {
    m_harvesterlv = value;
    LocalSave::SetInt(GetSaveKey(Factory_Harvester_Lv), value);
}

void FactoryInfo::SetCoin(double value) {
    // Whole amounts only, so the text SaveData writes matches what is held.
    m_coin = Money::RoundHalfEven(Money::Finite(value));
    if (IsCurrentChooseFactory())
        Send::SendMsg(SendType::FactoryCoinChange, {FactoryID});
}

// ---- floors ------------------------------------------------------------------------------------

FloorInfo* FactoryInfo::GetFloorInfoFromID(int floorID) const {
    for (const auto& floor : floorDic)
        if (floor->FloorID == floorID)
            return floor.get();
    return nullptr;
}

FloorInfo* FactoryInfo::GetFloorInfoFromIndex(int Index) const {
    // Floor IDs run on from one factory to the next and start at 1, while Index starts at 0. With
    // ten floors to a factory, index 0 of factory 2 is floor 11.
    return GetFloorInfoFromID(Index + MAX_FLOOR_COUNT * (FactoryID - 1) + 1);
}

// With true, gives the last floor in list order whose state is Unlock. With false, gives the first
// floor still to be finished, whether locked, waiting or ready to be revealed, which makes it the
// next one to build. Null when no floor fits.
FloorInfo* FactoryInfo::GetLastFloor(bool isUnlock) const {
    if (isUnlock) {
        FloorInfo* last = nullptr;
        for (const auto& floor : floorDic)
            if (floor->State == FloorState::Unlock)
                last = floor.get();
        return last;
    }
    for (const auto& floor : floorDic) {
        const FloorState state = floor->State;
        if (state == FloorState::Lock || state == FloorState::WaitCutDown ||
            state == FloorState::CompleteCutDown)
            return floor.get();
    }
    return nullptr;
}

int FactoryInfo::GetShowFloorCount() const {
    int count = 0;
    for (const auto& floor : floorDic)
        if (floor->Level() > 0)
            ++count;
    return count;
}

int FactoryInfo::GetCanUpgradeCount() const {
    int count = 0;
    for (const auto& floor : floorDic)
        if (!floor->IsMax() && (floor->CanUnlock() || floor->CanUpgrade()))
            ++count;
    return count;
}

// ---- income ------------------------------------------------------------------------------------

void FactoryInfo::Update(float speedMul) {
    for (const auto& floor : floorDic)
        floor->Update(speedMul);
}

void FactoryInfo::RefreshSecondIncome() {
    double sum = 0.0;
    for (const auto& floor : floorDic)
        if (floor->Level() > 0)
            sum = Money::Add(sum, floor->GetPerSecondIncome());
    // A stored sum: a later change of a floor's income shows here only after the next call.
    FloorsPerSecondIncome = sum;
}

void FactoryInfo::RefreshProfit() {
    const float p =
        AchievementProfitSource::Current().GetProfit(FactoryMgr::Instance().GetWorldID(FactoryID));
    // The multiplier can only rise here, so a lower value, the neutral 0 or a non-finite one
    // leaves it alone. Reset is what brings it back to 1.
    if (std::isfinite(p) && p > achieveProfit)
        achieveProfit = p;
    // Computed after achieveProfit, which is one of its factors.
    gain = GetGain();
    for (const auto& floor : floorDic)
        floor->RefreshProfit();
}

void FactoryInfo::RefreshFloorData() {
    for (const auto& floor : floorDic)
        floor->RefreshData();
}

double FactoryInfo::GetGain() const {
    if (m_harvesterlv < 1)
        return 0.0;
    // Level 1 gives BASE_GAIN alone, and level 3 adds BASE_LEVEL_GAIN twice.
    const float levelTerm = static_cast<float>((m_harvesterlv - 1) * BASE_LEVEL_GAIN + BASE_GAIN);
    const float profitTerm = 1.0f + CEOMgr::Instance().GetTypeAddition(CEOSkillType::Profits);
    // Each factory starts ten powers of ten above the one before: the factor is 1 for factory 1,
    // 10^10 for factory 2 and 10^20 for factory 3.
    const double value = std::pow(10.0, static_cast<double>(10 * (FactoryID - 1))) *
                         static_cast<double>(levelTerm) * static_cast<double>(profitTerm) *
                         static_cast<double>(BASE_DATA_MUL) * static_cast<double>(achieveProfit);
    return Money::Finite(value);
}

void FactoryInfo::OffTimeGain(int64_t offTime) {
    if (offTime <= 0 || FloorsPerSecondIncome <= 0.0)
        return;
    OfflineMgr& offline = OfflineMgr::Instance();
    const double reward = offline.CountBoostReward(FloorsPerSecondIncome, offTime);
    AddCoin(reward * static_cast<double>(offline.GetOffTimeRewardMul()));
}

// ---- coin store --------------------------------------------------------------------------------

void FactoryInfo::AddCoin(double _gain) {
    const double mul = static_cast<double>(BoostMgr::Instance().GetTotalMul());
    // Under a total multiplier of 7, a gain of 10 adds 70 to the store.
    SetCoin(m_coin + mul * _gain);
}

void FactoryInfo::CollectCoin() {
    // The wallet is paid first, since emptying the store first would pay out 0.
    CurrencyMgr::Instance().AddCoin(m_coin);
    SetCoin(0.0);
}

void FactoryInfo::SaveData() {
    LocalSave::SetString(GetSaveKey(FACTORY_COIN_KEY), SaveFormat::FormatWhole(m_coin));
}

// ---- tests -------------------------------------------------------------------------------------

bool FactoryInfo::IsCurrentChooseFactory() const {
    return FactoryID == FactoryMgr::Instance().CurFactoryID();
}

bool FactoryInfo::IsUnlock() const {
    if (floorDic.empty()) {
        engine::Log::Error("floorDic count is Error!");
        return false;
    }
    // The first floor decides, whatever the platform level.
    return floorDic.front()->Level() > 0;
}

bool FactoryInfo::IsCompleted() const {
    // A factory without floors passes this loop and counts as completed, though IsUnlock reports
    // false for it.
    for (const auto& floor : floorDic)
        if (floor->Level() <= 0)
            return false;
    return true;
}

bool FactoryInfo::IsUnlockAll() const {
    return IsCompleted();
}

bool FactoryInfo::IsFinished() const {
    // Needs both the top level and the top prestige on each floor, so one floor short of either is
    // enough to fail.
    for (const auto& floor : floorDic)
        if (floor->Level() < MAX_FLOOR_LEVEL || !floor->IsPrestigeMax())
            return false;
    return true;
}

bool FactoryInfo::CanUnlockFactory() const {
    const FloorInfo* next = GetLastFloor(false);
    // False as well when no floor is left to build.
    return next != nullptr && Cash() >= next->GetUnlockCost();
}

// ---- control room ------------------------------------------------------------------------------

bool FactoryInfo::TryUnlockFactory() {
    // A platform that already stands means the factory was bought, so a repeated call succeeds
    // without charging again. The test of the cash is separate, in CanUnlockFactory.
    if (m_platformlv <= 0) {
        const FloorInfo* next = GetLastFloor(false);
        if (next == nullptr) {
            // Nothing left to build means nothing to price the purchase by.
            engine::Log::Error("FactoryInfo " + std::to_string(FactoryID) +
                               ": no unbuilt floor to price the factory by");
            return false;
        }
        const double cost = next->GetUnlockCost();
        UpgradePlatformSuccess();
        CurrencyMgr::Instance().MinusCoin(cost);
    }
    return true;
}

FloorInfo* FactoryInfo::PlatformFloor(int platformLv) const {
    // These are the first floors of the second and third rooms. With ten floors to a factory,
    // factory 2 gets floor 14 at platform level 1 and floor 17 at any other level.
    const int offset = platformLv == 1 ? 4 : 7;
    return GetFloorInfoFromID(MAX_FLOOR_COUNT * (FactoryID - 1) + offset);
}

double FactoryInfo::GetPlatformUpgradeCost() const {
    if (m_platformlv <= 0)
        return 0.0;
    const FloorInfo* floor = PlatformFloor(m_platformlv);
    if (floor == nullptr) {
        engine::Log::Error("FactoryInfo " + std::to_string(FactoryID) +
                           ": the floor that prices the platform is missing");
        // Asking the largest amount keeps the upgrade out of reach of anything but a full wallet,
        // where 0 would give it away.
        return Money::MAX;
    }
    return floor->GetUnlockCost();
}

bool FactoryInfo::CanUpgradePlatform() const {
    return !IsMaxPlatform() && Cash() >= GetPlatformUpgradeCost();
}

bool FactoryInfo::TryUpgradePlatform() {
    if (!CanUpgradePlatform())
        return false;
    // Must be read before the level goes up, as the new level is priced by a different floor.
    const double cost = GetPlatformUpgradeCost();
    // The level is the new one from here on, so the lookup below turns 2 back into 1 and 3 back
    // into 2. That finds the same floor the price came from.
    UpgradePlatformSuccess();
    // The new room's timed floor starts building at once, paid by the platform.
    if (FloorInfo* floor = PlatformFloor(m_platformlv == 2 ? 1 : 2))
        floor->TryUnlock(false, false, true);
    CurrencyMgr::Instance().MinusCoin(cost);
    return true;
}

void FactoryInfo::UpgradePlatformSuccess() {
    SetPlatformLv(m_platformlv + 1);
    if (IsCurrentChooseFactory())
        Send::SendMsg(SendType::PlatformUpgrade);
}

double FactoryInfo::GetHarvesterUpgradeCost() const {
    const int L = m_harvesterlv;
    const int F = FactoryID;
    // The price counts levels on across factories, 25 to each, so level 1 of factory 2 is step 26.
    // Level 1 of factory 1 costs about 4 x 1 x 3 x 0.2 x 100 = 240, and each further level more
    // than doubles the price.
    const float fifth = static_cast<float>(L + 25 * F - 25) / 5.0f;
    const double cost = std::pow(2.0, static_cast<double>(L + 25 * F - 24)) * static_cast<double>(F) *
                        static_cast<double>(L + 2) * static_cast<double>(fifth) * 100.0;
    return Money::Finite(cost);
}

bool FactoryInfo::CanUpgradeHarvester() const {
    return !IsMaxHarvester() && Cash() >= GetHarvesterUpgradeCost();
}

bool FactoryInfo::TryUpgradeHarvester() {
    if (!CanUpgradeHarvester())
        return false;
    // Taken before the level rises; afterwards the formula would give the price of the next
    // upgrade.
    const double cost = GetHarvesterUpgradeCost();
    UpgradeHarvesterSuccess();
    CurrencyMgr::Instance().MinusCoin(cost);
    return true;
}

void FactoryInfo::UpgradeHarvesterSuccess() {
    SetHarvesterLv(m_harvesterlv + 1);
    if (IsCurrentChooseFactory())
        Send::SendMsg(SendType::HarvesterUpgrade);
    // The harvester level is a factor of gain, so the stored value has to be computed again.
    gain = GetGain();
}

int FactoryInfo::GetHarvesterStep() const {
    // Integer division makes the steps. Above LAST_STEP_Level a step is ten levels wide: 1 to 9
    // levels past it give step 4, and 10 levels past it give step 5.
    if (m_harvesterlv <= LAST_STEP_Level)
        return m_harvesterlv / STEP_MUL + 1;
    return (m_harvesterlv - LAST_STEP_Level) / 10 + 4;
}

// ---- building permit ---------------------------------------------------------------------------

// A timed floor keeps its build marker hidden until its timer is done, and a platform upgrade
// starts only the timer of the room it adds (floors 4 and 7). Floor 10 has no upgrade of its own,
// and after a world reset the platform is already up, so those timers would never start. The
// permit therefore serves the next floor to build whenever it has a timer, at whatever index, as
// long as the platform already has the room the floor stands in (rooms of 3, 3 and 4 floors): the
// timer of a room the player has not bought still comes with the platform upgrade.
FloorInfo* FactoryInfo::GetPermitFloor() const {
    FloorInfo* next = GetLastFloor(false);
    // Written as a negated comparison so that a NaN time also counts as having no timer.
    if (next == nullptr || !(next->RefFloor.UnlockTime > 0.0f))
        return nullptr;
    // The number of floors the platform has space for, not the number of rooms. At platform level
    // 1 a floor at index 2 passes, while index 3 has to wait for the upgrade.
    const int rooms = m_platformlv <= 0 ? 0 : m_platformlv == 1 ? 3 : m_platformlv == 2 ? 6 : MAX_FLOOR_COUNT;
    return next->GetFloorIndex() < rooms ? next : nullptr;
}

bool FactoryInfo::TryStartPermit() {
    FloorInfo* floor = GetPermitFloor();
    if (floor == nullptr || floor->State != FloorState::Lock || !floor->CanUnlock())
        return false;
    floor->TryUnlock(false, false, false);
    // Success is read from the floor's state, so the caller hears true only if the timer stage was
    // really entered.
    return floor->State == FloorState::WaitCutDown;
}

// ---- reset and debug ---------------------------------------------------------------------------

void FactoryInfo::Reset() {
    // The achievements behind the multiplier are cleared with the reset; keeping it until the
    // next start would make a restart change the income.
    achieveProfit = 1.0f;
    SetCoin(0.0);
    // The store is otherwise written only on SaveGame; a reset must not come undone by a restart.
    SaveData();
    for (const auto& floor : floorDic)
        floor->Reset();
    // Summed after the floors are reset, or the income from before the reset would remain.
    RefreshSecondIncome();
}

void FactoryInfo::UnlockAll() {
    // Floors already built keep their level; the view message follows once, after the whole loop.
    for (const auto& floor : floorDic)
        if (floor->Level() <= 0)
            floor->UpgradeSuccess();
    Send::SendMsg(SendType::UnlockAllView);
}

void FactoryInfo::UnlockAllAndMax() {
    for (const auto& floor : floorDic)
        floor->CheatMax();
    Send::SendMsg(SendType::UnlockAllView);
}
