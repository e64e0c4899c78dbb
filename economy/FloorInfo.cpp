/*
 * Prices, builds, upgrades and prestiges one floor, and turns its level into the value and length
 * of a production cycle. TryUnlock and TryUpgrade check the cash, let UpgradeSuccess raise the
 * level, refresh the cached numbers and send the messages, and then take the cost. A floor with a
 * construction time first waits on a timer whose start is saved as a timestamp; Update polls it
 * about once a second. The level and prestige setters save their value but leave gain and
 * productTime alone, so RefreshData has to follow them before those numbers are read.
 */
#include "economy/FloorInfo.h"

#include "config/CompositeFormat.h"
#include "config/RefFloor.h"
#include "config/RefProduct.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/EconomyPorts.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/Money.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"
#include "save/StoredValue.h"

#include <algorithm>
#include <cmath>

namespace {

// Overflows to infinity for exponents above 308, so the costs and gains built from it go through
// Money::Finite.
double PowerOfTen(int exponent) {
    return std::pow(10.0, static_cast<double>(exponent));
}

float CeoAddition(CEOSkillType type) {
    return CEOMgr::Instance().GetTypeAddition(type);
}

double Cash() {
    return CurrencyMgr::Instance().Gold();
}

} // namespace

// FloorID runs on across factories: with ten floors each, floor 3 of factory 2 gets 13. It is set
// in the initializer list because GetSaveKey needs it for the reads below.
FloorInfo::FloorInfo(::FactoryInfo& _factoryInfo, const ::RefFloor& _refFloor)
    : RefFloor(_refFloor), FactoryInfo(_factoryInfo),
      FloorID(_refFloor.FloorID + _factoryInfo.MAX_FLOOR_COUNT * (_factoryInfo.FactoryID - 1)) {
    m_level = StoredValue::ReadInt(GetSaveKey(FLOOR_LEVEL), 0, 0, FactoryInfo.MaxFloorLevel());
    // A floor's prestige stops at its number (IsPrestigeMax).
    m_prestigeLv = StoredValue::ReadInt(GetSaveKey(FLOOR_PRESTIGE_LEVEL), 0, 0, FloorID);
    // Text that is not a number is taken as 0: a finished timer, never a lost floor.
    m_unlockTime = StoredValue::ReadLong(GetSaveKey(FLOOR_UNLOCK_TIME), "-1", 0, -1,
                                         engine::WallClock::MAX_UNIX_SECONDS);
    // State is not saved but rebuilt here. The level wins over the timer; after that -1 means no
    // timer, 0 a finished one and a positive value the start time of a running one.
    if (m_level >= 1)
        State = FloorState::Unlock;
    else if (RefFloor.UnlockTime <= 0)
        State = FloorState::Lock;
    else if (m_unlockTime == -1)
        State = FloorState::Lock;
    else if (m_unlockTime == 0)
        State = FloorState::CompleteCutDown;
    else
        State = FloorState::WaitCutDown; // a timer that ran out meanwhile is noticed within a second
    FactoryType = RefFloor.FactoryType;
    SetStepLevel();
    // Comes last because the cached numbers depend on the level and prestige read above.
    RefreshProfit();
}

// Builds keys such as FLOOR_LEVEL_13_2 for floor 13 in factory 2. Changing the pattern would leave
// existing saves unread.
std::string FloorInfo::GetSaveKey(std::string_view key) const {
    return FormatComposite("{0}_{1}_{2}", {key, FloorID, FactoryInfo.FactoryID});
}

int FloorInfo::GetFactoryID() const {
    return FactoryInfo.FactoryID;
}

bool FloorInfo::IsCurrentFactory() const {
    return FactoryInfo.IsCurrentChooseFactory();
}

void FloorInfo::SetLevel(int value) {
    m_level = value;
    SetStepLevel();
    LocalSave::SetInt(GetSaveKey(FLOOR_LEVEL), value);
}

void FloorInfo::SetUnlockTime(int64_t value) {
    m_unlockTime = value;
    LocalSave::SetString(GetSaveKey(FLOOR_UNLOCK_TIME), SaveFormat::FormatLong(value));
}

void FloorInfo::SetPrestigeLv(int value) {
    m_prestigeLv = value;
    LocalSave::SetInt(GetSaveKey(FLOOR_PRESTIGE_LEVEL), value);
}

// ---- derived numbers -------------------------------------------------------------------------

void FloorInfo::RefreshProfit() {
    UpgradeMgr& research = UpgradeMgr::Instance();
    ConveyorSpeedMul = 1.0f + research.GetProfit(ProfitType::ConveyorSpeed);
    productPriceMul = 1.0f + research.GetProfit(ProfitType::ProductPrice);
    // Position within the factory, counted from 1: a remainder of 0 is the last floor. Positions 1
    // to 3 get the efficiency and revenue research; the others keep both multipliers at 1.
    int p = FloorID % FactoryInfo.MAX_FLOOR_COUNT;
    if (p == 0)
        p = FactoryInfo.MAX_FLOOR_COUNT;
    if (p >= 1 && p <= 3) {
        efficiencyMul = 1.0f + research.GetProfit(ProfitType::Efficiency);
        revenueMul = 1.0f + research.GetProfit(ProfitType::Revenue);
    }
    RefreshData();
}

void FloorInfo::RefreshData() {
    // Must come before GetGain, which multiplies by this cached factor.
    CurPrestigeProfit = GetPrestigeProfit(0);
    RefreshProductTime();
    gain = GetGain();
    TotalUnlockTime = GetUnlockTime();
}

// Passing 0 selects the floor's own prestige level. Each level multiplies by four, so level 3
// gives 64.
double FloorInfo::GetPrestigeProfit(int _lv) const {
    const int lv = _lv == 0 ? m_prestigeLv : _lv;
    return Money::Finite(std::pow(4.0, static_cast<double>(lv)));
}

float FloorInfo::MachineSpeed() const {
    float speed = BASE_SPEED;
    if (const RefProduct* product = RefProduct::GetRef(m_level)) {
        // The speed is a divisor in RefreshProductTime, so zero would give an endless cycle and a
        // negative value a negative one.
        if (std::isfinite(product->Speed) && product->Speed > 0.0f)
            speed = product->Speed;
        else
            engine::Log::Error("RefProduct Speed is not a positive number at level " +
                               std::to_string(m_level) + "; using the base speed");
    }
    return speed;
}

float FloorInfo::GetSpeed() const {
    if (m_level < 1)
        return BASE_SPEED;
    // RefreshProductTime divides by MachineSpeed without this multiplier, so efficiencyMul changes
    // neither productTime nor the income per second.
    return MachineSpeed() * efficiencyMul;
}

void FloorInfo::RefreshProductTime() {
    // An unbuilt floor keeps the cycle time it had.
    if (m_level < 1)
        return;
    // At the base speed this is 10 / 0.55, about 18.2 seconds.
    productTime = static_cast<float>(DISTANCE) / MachineSpeed();
}

double FloorInfo::GetGain() const {
    double base = 0.0;
    if (m_level >= 1) {
        // Each level adds 7 to a start of 10. Floor 2 at level 3 has 2 * 7 + 10 = 24, so with no
        // bonuses or prestige its gain is 10 * 24 * 10 = 2400.
        const float levelTerm = static_cast<float>((m_level - 1) * BASE_LEVEL_GAIN + BASE_GAIN);
        const float profitTerm = 1.0f + CeoAddition(CEOSkillType::Profits);
        base = PowerOfTen(FloorID - 1) * static_cast<double>(levelTerm) * static_cast<double>(profitTerm) *
               static_cast<double>(BASE_DATA_MUL);
    }
    const double value = CurPrestigeProfit *
                         (base * static_cast<double>(productPriceMul) * static_cast<double>(revenueMul)) *
                         static_cast<double>(FactoryInfo.achieveProfit);
    return Money::Finite(value);
}

double FloorInfo::GetPerSecondIncome() const {
    // A floor that has not been built since it was loaded still has a cycle time of 0, which
    // cannot be a divisor.
    if (productTime == 0.0f)
        return 0.0;
    const int mul = FactoryMgr::Instance().BoostOpen ? INCOME_BOOST_MUL : INCOME_NORMAL_MUL;
    return Money::Finite(gain / static_cast<double>(productTime) * mul);
}

float FloorInfo::GetUnlockTime() const {
    const float t = RefFloor.UnlockTime;
    // In each group of ten, floors 4 and 7 scale their table minutes by a CEO addition, where a
    // negative one shortens the wait. The others take twice the table value: 10 becomes 20.
    switch (FloorID % 10) {
    case 4:
        return t * (1.0f + CeoAddition(CEOSkillType::FloorTime));
    case 7:
        return t * (1.0f + CeoAddition(CEOSkillType::FactorTime));
    default:
        return t * 2.0f;
    }
}

float FloorInfo::GetUnlockTimeProgress() const {
    // Covers both special values, -1 for no timer and 0 for a finished one.
    if (m_unlockTime < 1)
        return 0.0f;
    // Subtracted as integers first, because a float cannot hold a present-day timestamp to the
    // second.
    const float elapsed = static_cast<float>(TimeMgr::Instance().GetTimeStamp(true) - m_unlockTime);
    const float progress = elapsed / (TotalUnlockTime * minuteToSecond);
    // Zero elapsed over a zero total is NaN, which clamp would pass through.
    if (std::isnan(progress))
        return 0.0f;
    return std::clamp(progress, 0.0f, 1.0f);
}

// Levels 0 to 4 show step 1, 5 to 9 step 2, 10 to 14 step 3, 15 to 24 step 4, and 25 step 5.
int FloorInfo::GetShowStep() const {
    if (m_level <= LAST_STEP_Level)
        return m_level / STEP_MUL + 1;
    return (m_level - LAST_STEP_Level) / 10 + 4;
}

float FloorInfo::GetStepProgress() const {
    // CurStepLevel - 1 is the level modulo 5, so level 7 gives 0.4. Past level 15 a step is ten
    // levels long, and level 20 gives 0.5.
    if (m_level <= LAST_STEP_Level)
        return static_cast<float>(CurStepLevel - 1) / static_cast<float>(STEP_MUL);
    return static_cast<float>(m_level - LAST_STEP_Level) / 10.0f;
}

// ---- tests and costs ---------------------------------------------------------------------------

bool FloorInfo::IsMax() const {
    return m_level >= FactoryInfo.MaxFloorLevel();
}

bool FloorInfo::CanUnlock() const {
    return !IsMax() && Cash() >= GetUnlockCost();
}

bool FloorInfo::CanUpgrade() const {
    return !IsMax() && Cash() >= GetUpgradeCost();
}

bool FloorInfo::IsLock() const {
    const int index = GetFloorIndex();
    if (index == 0)
        return FactoryInfo.PlatformLv() < 1;
    if (RefFloor.UnlockTime > 0 && State != FloorState::CompleteCutDown)
        return true;
    const int platform = FactoryInfo.PlatformLv();
    // Highest index the platform level allows: level 1 admits indices 1 to 3, level 2 up to 6.
    const int capacity = platform == 1 ? 3 : platform == 2 ? 6 : 10;
    if (index > capacity)
        return true;
    // Floors open from the bottom up, so the one below must have been built.
    const FloorInfo* below = FactoryInfo.GetFloorInfoFromIndex(index - 1);
    return below != nullptr && below->Level() < 1;
}

double FloorInfo::GetUnlockCost() const {
    if (IsFreeCost())
        return 0.0;
    const int k = (FloorID - 1) % 10;
    // Multipliers run 4, 7, up to 28 for floors 2 to 10, and 31 continues the row for the first
    // floor of the next factory. Floor 2 costs 4 * 1000 * 2 = 8000.
    const float m = k == 0 ? 31.0f : 1.0f + 3.0f * static_cast<float>(k);
    return Money::Finite(static_cast<double>(m) * PowerOfTen(FloorID + 1) * static_cast<double>(baseCostMul));
}

double FloorInfo::GetUpgradeCost() const {
    return GetUpgradeCostAt(m_level);
}

double FloorInfo::GetUpgradeCostFor(int levels) const {
    double total = 0.0;
    // Stops at the maximum level, so asking for more levels than remain prices just the remaining
    // ones.
    const int last = std::min(m_level + levels, FactoryInfo.MaxFloorLevel());
    for (int level = m_level; level < last; ++level)
        total += GetUpgradeCostAt(level);
    return Money::Finite(total);
}

int FloorInfo::GetAffordableLevels(double cash) const {
    int count = 0;
    double total = 0.0;
    for (int level = m_level; level < FactoryInfo.MaxFloorLevel(); ++level) {
        total += GetUpgradeCostAt(level);
        // If the next three levels cost 120, 240 and 360, a cash of 400 covers the first two (360)
        // and stops at 720.
        if (total > cash)
            break;
        ++count;
    }
    return count;
}

// Grows linearly with the level: floor 1 with a GrindRate of 1, no CEO addition and no prestige
// costs 120 from level 1 and 600 from level 5. From level 0 the price is 0, which
// TrySkipUnlockTime relies on for free floors.
double FloorInfo::GetUpgradeCostAt(int level) const {
    const float a = CeoAddition(FloorID <= 5 ? CEOSkillType::UpgradePrice1 : CEOSkillType::UpgradePrice2);
    const float priceTerm = 1.0f + a;
    const double inner = PowerOfTen(FloorID) * 4.0 * static_cast<double>(RefFloor.GrindRate) * 3.0 *
                         static_cast<double>(level) * static_cast<double>(priceTerm);
    return Money::Finite(CurPrestigeProfit * inner);
}

int FloorInfo::GetSkipUnlockTimeCost() const {
    const float left = TotalUnlockTime * (1.0f - GetUnlockTimeProgress());
    // Part minutes are dropped: 2.5 minutes left cost 5 * 2 + 5 = 15 diamonds, and the price never
    // falls below 5.
    const int minutes = static_cast<int>(left);
    return 5 * minutes + 5;
}

bool FloorInfo::CanSkipUnlockTime() const {
    return CurrencyMgr::Instance().Diamond() >= GetSkipUnlockTimeCost();
}

// ---- actions -----------------------------------------------------------------------------------

bool FloorInfo::TryUnlock(bool skipTime, bool _isAdUnlock, bool isFree) {
    if (!CanUnlock() || State == FloorState::Unlock)
        return false;
    PurchaseScope purchase(*this);
    IsAdUnlock = _isAdUnlock;
    const double cost = GetUnlockCost();
    if (TotalUnlockTime > 0.0f && !skipTime) {
        if (State == FloorState::Lock) {
            State = FloorState::WaitCutDown;
            SetUnlockTime(TimeMgr::Instance().GetTimeStamp(true));
            Send::SendMsg(SendType::RefreshFloorView);
            if (!isFree)
                CurrencyMgr::Instance().MinusCoin(cost);
            return false; // under construction now
        }
        SetUnlockTime(0);
        Send::SendMsg(SendType::RefreshFloorView);
    }
    UpgradeSuccess();
    if (!isFree)
        CurrencyMgr::Instance().MinusCoin(cost);
    // Scene assets are loaded on demand and released with their views, so there is nothing to free.
    if (IsCurrentFactory())
        Send::SendMsg(SendType::FloorUnlock);
    return true;
}

void FloorInfo::Update(float /*speedMul*/) {
    // curTime just spaces out the checks. Progress comes from the saved start time, so time spent
    // with the game closed counts too.
    if (State == FloorState::WaitCutDown)
        CutDown(1.0f, REFRESH_TIME, &FloorInfo::CheckUnlockTimeProgress);
}

void FloorInfo::CutDown(float mul, float targetTime, void (FloorInfo::*action)()) {
    curTime += engine::Time::DeltaTime() * mul;
    if (curTime >= targetTime) {
        curTime = 0.0f;
        (this->*action)();
    }
}

// A free floor completes itself through TryUnlock; if the cash falls short it stays in WaitCutDown
// and is tried again at the next check. Other floors stop at CompleteCutDown.
void FloorInfo::CheckUnlockTimeProgress() {
    if (GetUnlockTimeProgress() >= 1.0f) {
        if (IsFreeFloor()) {
            TryUnlock(false, false, false);
        } else {
            // Saving 0 lets the constructor restore CompleteCutDown after a restart.
            SetUnlockTime(0);
            State = FloorState::CompleteCutDown;
        }
        Send::SendMsg(SendType::RefreshFloorView);
    } else {
        Send::SendMsg(SendType::CheckUnlockTimeChange);
    }
}

bool FloorInfo::TrySkipUnlockTime(UnLockType unLockType) {
    if (m_unlockTime <= 0)
        return false;
    if (unLockType == UnLockType::Diamond) {
        if (!CanSkipUnlockTime())
            return false;
        CurrencyMgr& wallet = CurrencyMgr::Instance();
        // Charged before the start is moved back, since a finished timer would lower the price to
        // 5.
        wallet.Diamond(wallet.Diamond() - GetSkipUnlockTimeCost());
    }
    if (IsFreeFloor()) {
        // TryUpgrade refuses any other state. At level 0 the upgrade price is 0, so this builds
        // the floor without taking cash.
        State = FloorState::Unlock;
        const bool upgraded = TryUpgrade();
        if (upgraded && (unLockType == UnLockType::AD || unLockType == UnLockType::Diamond))
            Send::SendMsg(SendType::FloorUnlock);
        return true;
    }
    // Back-date the start by the whole construction time. Truncating a fractional minute count
    // (a CEO shortens it) would leave the timer a fraction of a second short of done, so the
    // paid skip would only complete at the next check: round up to the next whole second.
    const float totalSeconds = TotalUnlockTime * minuteToSecond;
    // For example, 19.8 seconds truncates to 19 and is raised to 20.
    int64_t seconds = static_cast<int64_t>(totalSeconds);
    if (static_cast<float>(seconds) < totalSeconds)
        ++seconds;
    SetUnlockTime(TimeMgr::Instance().GetTimeStamp(true) - seconds);
    CheckUnlockTimeProgress();
    Send::SendMsg(SendType::FloorUpgrade, {RefFloor.Factory, FloorID});
    return true;
}

bool FloorInfo::TryUpgrade() {
    if (!CanUpgrade() || State != FloorState::Unlock)
        return false;
    PurchaseScope purchase(*this);
    // Read before UpgradeSuccess raises the level, or the player would pay the price of the
    // following level.
    const double cost = GetUpgradeCost();
    UpgradeSuccess();
    CurrencyMgr::Instance().MinusCoin(cost);
    return true;
}

void FloorInfo::UpgradeSuccess() {
    State = FloorState::Unlock;
    // Level, cached numbers and factory income are updated before the messages go out, so
    // receivers read the new values.
    SetLevel(m_level + 1);
    RefreshData();
    FactoryInfo.RefreshSecondIncome();
    Send::SendMsg(SendType::TrySetTotalSecondIncome);
    if (IsCurrentFactory())
        Send::SendMsg(SendType::FloorUpgrade, {RefFloor.Factory, FloorID});
    const int factoryID = FactoryInfo.FactoryID;
    // Reached when a floor is first built; later upgrades skip this block.
    if (m_level == 1) {
        FactoryMgr& manager = FactoryMgr::Instance();
        if (!manager.ShowNextWorld() && FloorID > 1)
            manager.SetShowNextWorld(true);
        Send::SendMsg(SendType::UnlockFloorSuccess, {FloorID, State});
        if (FloorID == 1) {
            Send::SendMsg(SendType::MissionValueAdd,
                          {MissionType::UnlockFactory, static_cast<double>(factoryID), factoryID});
            EconomyAnalytics::Track("FactoryUnlock", {RefFloor.Factory});
        }
        Send::SendMsg(SendType::ShowNewFloor, {this});
        Send::SendMsg(SendType::MissionValueAdd,
                      {MissionType::ReachFloorAny, static_cast<double>(FloorID), 0});
        Send::SendMsg(SendType::MissionValueAdd,
                      {MissionType::ReachFloor, static_cast<double>(FloorID), factoryID});
        EconomyAnalytics::Track("production", {FactoryMgr::Instance().GetWorldID(factoryID), FloorID});
    }
    if (IsMax()) {
        if (m_purchaseDepth > 0)
            m_completionPending = true;
        else
            FactoryMgr::Instance().CheckAllComplete();
    }
    const FloorInfo* second = FactoryInfo.GetFloorInfoFromID(2);
    // Sent for each level gained in factory 1 while its second floor is unbuilt and this floor has
    // no prestige.
    if (second != nullptr && m_prestigeLv < 1 && factoryID == 1 && second->Level() < 1)
        Send::SendMsg(SendType::ShowRate, {FloorID, m_level});
}

// Completing the last factory resets the world, which empties the wallet. Inside a purchase that
// check waits until the cost is taken, or the price would come out of the emptied wallet and
// leave the player with negative cash and nothing to build with.
FloorInfo::PurchaseScope::PurchaseScope(FloorInfo& floor) : m_floor(floor) {
    ++m_floor.m_purchaseDepth;
}

FloorInfo::PurchaseScope::~PurchaseScope() {
    // Nested purchases leave the check to the outermost scope, which ends after its cost has been
    // taken.
    if (--m_floor.m_purchaseDepth > 0 || !m_floor.m_completionPending)
        return;
    // Cleared first, so a purchase started from within the check does not repeat it.
    m_floor.m_completionPending = false;
    FactoryMgr::Instance().CheckAllComplete();
}

// Tests neither IsPrestigeMax nor the level, so the caller has to. The floor restarts at level 1,
// not 0, and stays built; gain and upgrade prices are four times what they were at the same level.
void FloorInfo::PrestigeUpgrade() {
    SetPrestigeLv(m_prestigeLv + 1);
    SetLevel(1);
    RefreshData();
    FactoryInfo.RefreshSecondIncome();
    FactoryMgr::Instance().RefreshTotalPerSecondIncome();
    Send::SendMsg(SendType::FloorPrestigeUpgrade);
    EconomyAnalytics::Track("PrestigeUp", {FloorID, m_prestigeLv});
}

void FloorInfo::Reset() {
    SetPrestigeLv(0);
    SetLevel(0);
    SetUnlockTime(-1);
    gain = GetGain();
    CurStepLevel = 1;
    State = FloorState::Lock;
    // Recomputes the prestige factor, research multipliers and construction time, which still hold
    // values from before the reset.
    RefreshProfit();
}

void FloorInfo::CheatMax() {
    SetLevel(FactoryInfo.MaxFloorLevel());
    // FloorID is the highest prestige a floor can have, the bound IsPrestigeMax tests.
    SetPrestigeLv(FloorID);
}
