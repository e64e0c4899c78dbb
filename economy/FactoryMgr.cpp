/*
 * Builds the thirty factories from the floor table, then answers for the one the player is in and
 * for the world around it. Each frame ticks the factories of the current world and ages the speed
 * boost and auto-collect windows, while bus messages open those windows, refresh bonuses and
 * trigger saving. The factory id, the world id and the world row RefWorld are shared by nearly all
 * the queries, and the row must be changed together with the world id. Init has to run first,
 * since it loads that state, fills the factory map and only then subscribes the handlers.
 */
#include "economy/FactoryMgr.h"

#include "config/RefFloor.h"
#include "config/RefMap.h"
#include "config/RefWorld.h"
#include "core/Send.h"
#include "economy/FactoryInfo.h"
#include "economy/FloorInfo.h"
#include "economy/Money.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "save/LocalSave.h"

#include <utility>
#include <vector>

// Constructor and destructor are defined here because the header only forward-declares
// FactoryInfo, and destroying the map's unique_ptr values needs the complete type.
FactoryMgr::FactoryMgr() = default;
FactoryMgr::~FactoryMgr() = default;

void FactoryMgr::Init() {
    // Research counts for the world the player is in, which this manager owns.
    UpgradeMgr::SetCurWorldSource([] { return FactoryMgr::Instance().CurWorldID(); });
    // A fresh save starts in factory 1 of world 100. Both ids are taken as stored, without a check
    // that they match each other.
    m_curFactoryID = LocalSave::GetInt(CURRENT_FACTORY_ID_KEY, 1);
    m_curWorldID = LocalSave::GetInt(CUR_WORLD_ID_KEY, 100);
    m_showNextWorld = LocalSave::GetBool(SHOW_NEXT_WORLD, false);
    RefWorld = ::RefWorld::GetRef(m_curWorldID);
    // The last entry is taken as the highest world id, so the world table must stay in ascending
    // id order.
    const auto& worlds = ::RefWorld::cacheMap.Entries();
    maxWorldID = worlds.empty() ? 0 : worlds.back().first;
    BuildFactories();
    // Runs after BuildFactories because it passes the bonuses on to the factories in the map.
    RefreshProfit();
    InitMsg();
}

// Thirty passes: pass k gives every group of floor rows (grouped by the row's factory plus k) a
// factory of that number, so one factory's ten rows furnish factories 1 to 30.
void FactoryMgr::BuildFactories() {
    // Destroys every FactoryInfo, so pointers handed out by GetFactoryInfoFromID do not survive a
    // rebuild.
    factoryDic.clear();
    for (int k = 0; k < MAX_FACTORY_COUNT; ++k) {
        std::vector<std::pair<int, std::vector<const RefFloor*>>> groups;
        for (const RefFloor& row : RefFloor::cacheMap) {
            const int id = row.Factory + k;
            // A linear search instead of a map keeps the groups in the order their first rows
            // appear; within a group the rows keep table order.
            auto group = groups.begin();
            while (group != groups.end() && group->first != id)
                ++group;
            if (group == groups.end()) {
                groups.emplace_back(id, std::vector<const RefFloor*>{});
                group = groups.end() - 1;
            }
            group->second.push_back(&row);
        }
        // A later pass replaces a factory built by an earlier one. With rows for factories 1 and
        // 2, pass 0 builds both, then pass 1 rebuilds 2 from the rows of factory 1. Emplace leaves
        // an existing key alone, so the replacement depends on the erase.
        for (auto& [id, rows] : groups) {
            factoryDic.erase(id); // the earlier factory's floors release before the new one loads
            factoryDic.emplace(id, std::make_unique<FactoryInfo>(id, rows));
        }
    }
    RefreshTotalPerSecondIncome();
}

void FactoryMgr::InitMsg() {
    m_subscriptions.Add<&FactoryMgr::OnSaveGame>(SendType::SaveGame, this);
    m_subscriptions.Add<&FactoryMgr::OnOpenBoost>(SendType::OpenBoost, this);
    m_subscriptions.Add<&FactoryMgr::OnCEOUpgrade>(SendType::CEOUpgrade, this);
    m_subscriptions.Add<&FactoryMgr::OnUpgradeRefresh>(SendType::ResearchRefresh, this);
    m_subscriptions.Add<&FactoryMgr::OnOfflineTimeGain>(SendType::OfflineTimeGain, this);
    m_subscriptions.Add<&FactoryMgr::OnOpenAutoCollect>(SendType::OpenAutoCollect, this);
    m_subscriptions.Add<&FactoryMgr::OnTrySetTotalSecondIncome>(SendType::TrySetTotalSecondIncome, this);
    m_subscriptions.Add<&FactoryMgr::OnAchievementProfitChange>(SendType::AchievementProfitChange, this);
}

void FactoryMgr::ClearMsg() {
    m_subscriptions.Clear();
}

void FactoryMgr::Clear() {
    ClearMsg();
}

// ---- properties --------------------------------------------------------------------------------

void FactoryMgr::SetCurFactoryID(int value) {
    // Stored and saved before the message, so listeners that ask for the current factory already
    // get the new one. The id is not checked against the map.
    m_curFactoryID = value;
    LocalSave::SetInt(CURRENT_FACTORY_ID_KEY, value);
    Send::SendMsg(SendType::FactoryChange);
}

// Changes and saves only the number. RefWorld and the WorldChange message are left to the caller,
// which must move the row as well or the range tests keep using the old world.
void FactoryMgr::SetCurWorldID(int value) {
    m_curWorldID = value;
    LocalSave::SetInt(CUR_WORLD_ID_KEY, value);
}

void FactoryMgr::SetShowNextWorld(bool value) {
    m_showNextWorld = value;
    LocalSave::SetBool(SHOW_NEXT_WORLD, value);
    Send::SendMsg(SendType::ShowNextWorld);
}

// ---- per frame ---------------------------------------------------------------------------------

bool FactoryMgr::IsInCurrentWorld(int factoryID) const {
    // Both ends of the range belong to the world. Without a world row every factory counts as
    // current, so all of them tick and collect.
    return RefWorld == nullptr || (factoryID >= RefWorld->StartFactory && factoryID <= RefWorld->EndFactory);
}

void FactoryMgr::Update() {
    // Read before UpdateBoost, so the frame in which the boost runs out is still played at the
    // boosted speed.
    const float speedMul = BoostOpen ? BoostMul : 1.0f;
    for (const auto& [id, factory] : factoryDic)
        if (IsInCurrentWorld(id))
            factory->Update(speedMul);
    const float deltaTime = engine::Time::DeltaTime();
    UpdateBoost(deltaTime);
    UpdateAutoCollect(deltaTime);
}

void FactoryMgr::UpdateBoost(float deltaTime) {
    if (!BoostOpen)
        return;
    boostTime += deltaTime;
    // The window lasts 300 seconds plus the research bonus; a bonus of 2 minutes closes it at 420.
    if (boostTime >= extraBoostTime + MAX_BOOST_TIME) {
        BoostOpen = false;
        boostTime = 0.0f;
        Send::SendMsg(SendType::SpeedBoostOpen, {false});
    }
}

void FactoryMgr::UpdateAutoCollect(float deltaTime) {
    if (!AutoCollect)
        return;
    collectTime += deltaTime;
    // Pays at most once per frame, however long the frame was. The mark moves to the actual time,
    // so a payout at 1.25 s makes the next one due at 2.25 s, not 2.
    if (collectTime - lastCollectTime >= offsetCollectTime) {
        lastCollectTime = collectTime;
        TotalCollect();
    }
    // Tested after the payout, so the closing frame can still collect. Both clocks go back to zero
    // together; a leftover lastCollectTime would hold back payouts in the next window until
    // collectTime had passed it.
    if (collectTime >= extraAutoTime + MAX_COLLECT_TIME) {
        collectTime = 0.0f;
        lastCollectTime = 0.0f;
        AutoCollect = false;
        Send::SendMsg(SendType::AutoCollectOpen, {false});
    }
}

// Whole seconds left, rounded down: 0.5 s into a plain 600 s window gives 599. While the window is
// closed the clock is zero and the result is the full length, so check AutoCollect first.
int FactoryMgr::GetCollectTime() const {
    return static_cast<int>(extraAutoTime + MAX_COLLECT_TIME - collectTime);
}

// Like GetCollectTime, this returns the full length when no boost is running; BoostOpen tells the
// two cases apart.
int FactoryMgr::GetBoostTime() const {
    return static_cast<int>(extraBoostTime + MAX_BOOST_TIME - boostTime);
}

// ---- income ------------------------------------------------------------------------------------

void FactoryMgr::RefreshProfit() {
    UpgradeMgr& research = UpgradeMgr::Instance();
    // Research gives minutes and the window clocks run in seconds. The limits are compared each
    // frame, so a new bonus also lengthens a window that is already open.
    extraAutoTime = research.GetProfit(ProfitType::AutoCollectTime) * 60.0f;
    extraBoostTime = research.GetProfit(ProfitType::BoostTime) * 60.0f;
    for (const auto& [id, factory] : factoryDic)
        factory->RefreshProfit();
}

// Sums the factories of all worlds, not just the ticking ones. The total is a cached figure:
// within this class it is renewed after building, after a reset and on TrySetTotalSecondIncome.
void FactoryMgr::RefreshTotalPerSecondIncome() {
    double sum = 0.0;
    for (const auto& [id, factory] : factoryDic)
        sum = Money::Add(sum, factory->FloorsPerSecondIncome);
    FactoriesPerSecondIncome = sum;
}

void FactoryMgr::TotalCollect() {
    for (const auto& [id, factory] : factoryDic)
        if (IsInCurrentWorld(id))
            factory->CollectCoin();
    // One message for the whole round, carrying the current factory's id although every factory of
    // the world was collected.
    Send::SendMsg(SendType::FactoryCoinChange, {m_curFactoryID});
}

// ---- factories ---------------------------------------------------------------------------------

FactoryInfo* FactoryMgr::GetFactoryInfoFromID(int factoryID) const {
    const auto found = factoryDic.find(factoryID);
    return found == factoryDic.end() ? nullptr : found->second.get();
}

// Returns 0 when there is no factory to go to, which works because factory numbers start at 1.
int FactoryMgr::GetNextFactoryID(bool isNext) const {
    if (!isNext) {
        const int candidate = m_curFactoryID - 1;
        // An exclusive bound, one below the world's first factory. If the world starts at 11,
        // going back from 12 gives 11, and from 11 the candidate 10 is refused. Going back does
        // not ask whether a factory is unlocked.
        const int lowest = RefWorld ? RefWorld->StartFactory - 1 : 0;
        return candidate > lowest ? candidate : 0;
    }
    const int candidate = m_curFactoryID + 1;
    const int last = RefWorld ? RefWorld->EndFactory : static_cast<int>(factoryDic.size());
    if (candidate > last || GetFactoryInfoFromID(candidate) == nullptr)
        return 0;
    // Going forward depends on the current factory being unlocked, not the next one, so the player
    // can visit a factory that is still for sale.
    const FactoryInfo* current = GetCurrentFactory();
    return current != nullptr && current->IsUnlock() ? candidate : 0;
}

FactoryInfo* FactoryMgr::GetNextFactory(bool isNext) const {
    const int id = GetNextFactoryID(isNext);
    return id == 0 ? nullptr : GetFactoryInfoFromID(id);
}

int FactoryMgr::GetUnlockFloorCount() const {
    const FactoryInfo* current = GetCurrentFactory();
    if (current == nullptr)
        return 0;
    int count = 0;
    for (const auto& floor : current->FloorDic())
        if (floor->State == FloorState::Unlock)
            ++count;
    return count;
}

int FactoryMgr::GetPointCount() const {
    // The range includes both ends: factories 11 to 20 make 20 + 1 - 11 = 10 points.
    return RefWorld ? RefWorld->EndFactory + 1 - RefWorld->StartFactory : 0;
}

bool FactoryMgr::IsFactoryInfoComplete(int index) const {
    // The index counts from zero within the world, so index 3 in a world starting at 11 means
    // factory 14. Without a world row counting starts at factory 1.
    const int id = (RefWorld ? RefWorld->StartFactory : 1) + index;
    const FactoryInfo* factory = GetFactoryInfoFromID(id);
    if (factory == nullptr) {
        engine::Log::Error("factoryInfo is null : " + std::to_string(id));
        return false;
    }
    return factory->IsCompleted();
}

bool FactoryMgr::IsFactoryInfoFinish(int index) const {
    const int id = (RefWorld ? RefWorld->StartFactory : 1) + index;
    const FactoryInfo* factory = GetFactoryInfoFromID(id);
    if (factory == nullptr) {
        engine::Log::Error("factoryInfo is null : " + std::to_string(id));
        return false;
    }
    return factory->IsFinished();
}

bool FactoryMgr::IsLastFloorCanUnlock() const {
    const FactoryInfo* current = GetCurrentFactory();
    if (current == nullptr)
        return false;
    const FloorInfo* next = current->GetLastFloor(false);
    // Floors with an unlock time of 1 or more are left out, even when CanUnlock holds.
    return next != nullptr && next->CanUnlock() && next->UnlockTime() < 1;
}

// ---- maps and worlds ---------------------------------------------------------------------------

const RefMap* FactoryMgr::GetMapFromID(int id) const {
    return RefMap::GetRef(id); // logs "error RefMap key:" with the id when missing
}

// Picks the first world whose last factory is not below the given number, so the rows must ascend
// by EndFactory. With worlds ending at 10 and 20, factory 11 gets the second, and factory 25 falls
// back to the last.
int FactoryMgr::GetWorldID(int factoryID) const {
    const auto& worlds = ::RefWorld::cacheMap.Entries();
    for (const auto& [key, world] : worlds)
        if (world->EndFactory >= factoryID)
            return key;
    return worlds.empty() ? 0 : worlds.back().first;
}

int FactoryMgr::GetPortalID() const {
    if (RefWorld == nullptr) {
        engine::Log::Error("refWorld is Null");
        return 100;
    }
    return RefWorld->Index;
}

// Concerns the next factory inside the current world, since GetNextFactoryID stops at EndFactory.
// At least one floor here must also be built.
bool FactoryMgr::IsShowNextWorld() const {
    const FactoryInfo* current = GetCurrentFactory();
    if (current == nullptr)
        return false;
    bool anyBuilt = false;
    for (const auto& floor : current->FloorDic())
        anyBuilt = anyBuilt || floor->State == FloorState::Unlock;
    return anyBuilt && GetNextFactoryID(true) != 0;
}

bool FactoryMgr::IsShowPreWorld() const {
    return GetNextFactoryID(false) != 0 || InPortal;
}

// Looks only at where the player stands and whether a higher world id exists. Whether the floors
// are built is the business of IsPortalAvailable.
bool FactoryMgr::IsShowPortalWorld() const {
    if (RefWorld == nullptr) {
        engine::Log::Error("RefWorld is null!");
        return false;
    }
    return !IsShowNextWorld() && m_curFactoryID == RefWorld->EndFactory && !InPortal &&
           m_curWorldID < maxWorldID;
}

bool FactoryMgr::IsCanPortal() const {
    return RefWorld != nullptr && m_curWorldID < maxWorldID;
}

// Does not test whether the world is complete; TryEnterNextWorld does that. World ids must be
// consecutive, as 100 is followed by 101.
void FactoryMgr::EnterNextWorld() {
    const ::RefWorld* next = ::RefWorld::cacheMap.Find(m_curWorldID + 1);
    if (next == nullptr) {
        // Moving into a world that does not exist would leave the player with no factories to play.
        engine::Log::Error("FactoryMgr.EnterNextWorld: no world " + std::to_string(m_curWorldID + 1));
        return;
    }
    // The id and row change before WorldChange, so its listeners see the new world but still the
    // old factory id. FactoryChange follows from SetCurFactoryID.
    SetCurWorldID(m_curWorldID + 1);
    RefWorld = next;
    Send::SendMsg(SendType::WorldChange, {m_curWorldID});
    SetCurFactoryID(RefWorld->StartFactory);
}

// Announces the world the id already points to and moves to its first factory. If the row is
// missing, WorldChange still goes out but the factory stays as it was.
void FactoryMgr::EnterResetWorld() {
    RefWorld = ::RefWorld::GetRef(m_curWorldID);
    Send::SendMsg(SendType::WorldChange, {m_curWorldID});
    if (RefWorld != nullptr)
        SetCurFactoryID(RefWorld->StartFactory);
}

int FactoryMgr::GetCompleteFactoryCount() const {
    if (RefWorld == nullptr)
        return 0;
    int done = 0;
    for (int id = RefWorld->StartFactory; id <= RefWorld->EndFactory; ++id) {
        const FactoryInfo* factory = GetFactoryInfoFromID(id);
        // A factory absent from the map counts as not complete, which also keeps IsWorldComplete
        // false.
        done += factory != nullptr && factory->IsCompleted() ? 1 : 0;
    }
    return done;
}

bool FactoryMgr::IsWorldComplete() const {
    // The test for a positive count keeps an empty range from passing as complete with 0 of 0.
    return RefWorld != nullptr && GetPointCount() > 0 && GetCompleteFactoryCount() == GetPointCount();
}

bool FactoryMgr::IsPortalAvailable() const {
    // IsCanPortal also rules out a null RefWorld, which is dereferenced just below. The lookup is
    // needed because a higher maximum id does not prove that the very next id exists.
    if (!IsCanPortal() || ::RefWorld::cacheMap.Find(m_curWorldID + 1) == nullptr)
        return false;
    const FactoryInfo* last = GetFactoryInfoFromID(RefWorld->EndFactory);
    return last != nullptr && last->IsCompleted();
}

bool FactoryMgr::CanEnterNextWorld() const {
    return IsPortalAvailable() && IsWorldComplete();
}

bool FactoryMgr::TryEnterNextWorld() {
    if (!CanEnterNextWorld())
        return false;
    // Sent before the move, so listeners still find the old world and factory in place.
    Send::SendMsg(SendType::HidePortal);
    EnterNextWorld();
    return true;
}

// More than a query: when it returns true it has also sent TryResetWorld, and it does so on each
// such call. Below factory 30 the answer is false whatever the factories hold.
bool FactoryMgr::CheckAllComplete() {
    bool complete = m_curFactoryID >= MAX_FACTORY_COUNT + 1;
    if (!complete && m_curFactoryID == MAX_FACTORY_COUNT) {
        const FactoryInfo* last = GetFactoryInfoFromID(MAX_FACTORY_COUNT);
        complete = last != nullptr && last->IsUnlockAll();
    }
    if (complete)
        WorldLvUp();
    return complete;
}

void FactoryMgr::WorldLvUp() {
    Send::SendMsg(SendType::TryResetWorld);
}

// ---- reset and debug ---------------------------------------------------------------------------

void FactoryMgr::Reset() {
    // Written directly instead of through SetCurFactoryID, so no FactoryChange goes out while the
    // factories still hold their old progress.
    m_curFactoryID = 1;
    LocalSave::SetInt(CURRENT_FACTORY_ID_KEY, 1);
    SetCurWorldID(100);
    // The per-frame update and every world test follow the world row; without this the old last
    // world would keep ticking while the player stands in the first one.
    RefWorld = ::RefWorld::cacheMap.Find(m_curWorldID);
    for (const auto& [id, factory] : factoryDic)
        factory->Reset();
    // Research and CEOs were reset before the factories and announce nothing: take their cleared
    // bonuses into every number now (reward windows, harvest value, floor data), as a start would.
    RefreshProfit();
    for (const auto& [id, factory] : factoryDic)
        factory->RefreshFloorData();
    // Comes last because it adds up the per-factory incomes that the steps above may change.
    RefreshTotalPerSecondIncome();
}

void FactoryMgr::UnlockAll() {
    for (const auto& [id, factory] : factoryDic)
        factory->UnlockAll();
    Send::SendMsg(SendType::RefreshNewWorld);
}

void FactoryMgr::UnlockAllAndMax() {
    for (const auto& [id, factory] : factoryDic)
        factory->UnlockAllAndMax();
    Send::SendMsg(SendType::RefreshNewWorld);
    // Asks for a world reset only if the player is in the last factory; from factory 5, say,
    // everything is maxed and play goes on.
    CheckAllComplete();
}

// ---- handlers ----------------------------------------------------------------------------------

void FactoryMgr::OnSaveGame(MsgArgs) {
    // Covers all worlds, because TotalCollect empties only the current one and coin stores
    // elsewhere may still hold money.
    for (const auto& [id, factory] : factoryDic)
        factory->SaveData();
}

void FactoryMgr::OnOpenBoost(MsgArgs) {
    // Opening a boost during a running one restarts the clock and does not add to it: with 100 s
    // left, the player is back at the full length.
    boostTime = 0.0f;
    BoostOpen = true;
    Send::SendMsg(SendType::SpeedBoostOpen, {true});
}

void FactoryMgr::OnCEOUpgrade(MsgArgs) {
    for (const auto& [id, factory] : factoryDic)
        factory->RefreshFloorData();
}

void FactoryMgr::OnUpgradeRefresh(MsgArgs) {
    RefreshProfit();
}

void FactoryMgr::OnOfflineTimeGain(MsgArgs args) {
    const int64_t offTime = MsgArg<int64_t>(args, 0);
    // Unlike the per-frame update, offline time is credited to the factories of every world.
    for (const auto& [id, factory] : factoryDic)
        factory->OffTimeGain(offTime);
}

void FactoryMgr::OnOpenAutoCollect(MsgArgs) {
    AutoCollect = true;
    collectTime = 0.0f;
    lastCollectTime = 0.0f;
    // The first payout comes at once; the next follows after offsetCollectTime. As with the boost,
    // reopening restarts the window.
    TotalCollect();
    Send::SendMsg(SendType::AutoCollectOpen, {true});
}

void FactoryMgr::OnTrySetTotalSecondIncome(MsgArgs) {
    RefreshTotalPerSecondIncome();
}

void FactoryMgr::OnAchievementProfitChange(MsgArgs) {
    RefreshProfit();
}
