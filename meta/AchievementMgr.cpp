/*
 * Groups the achievement rows by world and routes game messages to them. OnAddAchievement counts
 * products in the current world, OnWorldChange closes the open rows of lower worlds, and
 * OnSaveGame stores the counts. Between Init and Clear the factories read their profit through
 * GetProfit. Init has to come first, since the queries and handlers work on the infoDic it builds.
 */
#include "meta/AchievementMgr.h"

#include "config/RefAchievement.h"
#include "core/Send.h"
#include "economy/FactoryMgr.h"
#include "engine/core/Log.h"
#include "meta/AchievementData.h"
#include "meta/AchievementInfo.h"

namespace {

// From these worlds the list also shows the achievements of the worlds that follow, up to 102, so
// a new player sees what lies ahead.
constexpr int LOOKAHEAD_WORLD_LIMIT = 103;

} // namespace

AchievementMgr::AchievementMgr() = default;

AchievementMgr::~AchievementMgr() {
    m_subscriptions.Drop(); // gone also from a dispatch that is running
    WorldResetParticipant::Leave(this);
    // Withdraws only itself: another manager installed in the meantime stays the profit source.
    if (&AchievementProfitSource::Current() == this)
        AchievementProfitSource::Set(nullptr);
}

// The rows are loaded before the messages and the profit source are connected, so neither meets an
// empty infoDic.
void AchievementMgr::Init() {
    InitDic();
    InitMsg();
    AchievementProfitSource::Set(this);
    WorldResetParticipant::Join(this);
}

// Starts afresh on each call: the old AchievementData objects are destroyed, and pointers from
// GetInfo or GetDataList end with them. The address of each row is kept, so the table must stay in
// place.
void AchievementMgr::InitDic() {
    infoDic.clear();
    for (const RefAchievement& row : RefAchievement::cacheMap) {
        AchievementInfo* info = GetInfo(row.WorldID);
        if (info == nullptr) {
            infoDic.push_back(std::make_unique<AchievementInfo>(row.WorldID));
            info = infoDic.back().get();
        }
        info->InitAchievement(&row);
    }
}

void AchievementMgr::InitMsg() {
    m_subscriptions.Add<&AchievementMgr::OnSaveGame>(SendType::SaveGame, this);
    m_subscriptions.Add<&AchievementMgr::OnWorldChange>(SendType::WorldChange, this);
    m_subscriptions.Add<&AchievementMgr::OnAddAchievement>(SendType::AddAchievement, this);
}

void AchievementMgr::ClearMsg() {
    m_subscriptions.Clear();
}

void AchievementMgr::Clear() {
    ClearMsg();
    WorldResetParticipant::Leave(this);
    if (&AchievementProfitSource::Current() == this)
        AchievementProfitSource::Set(nullptr);
}

int AchievementMgr::CurWorldID() {
    return FactoryMgr::Instance().CurWorldID();
}

AchievementInfo* AchievementMgr::GetInfo(int worldID) const {
    for (const auto& info : infoDic)
        if (info->worldID == worldID)
            return info.get();
    return nullptr;
}

float AchievementMgr::GetProfit(int worldID) {
    const AchievementInfo* info = GetInfo(worldID);
    return info == nullptr ? 0.0f : info->TotalProfit;
}

void AchievementMgr::SaveData() {
    for (const auto& info : infoDic)
        info->SaveData();
}

// Compares by id: entering world 103 closes open rows of 101 and 102 and leaves 103 and later
// alone.
void AchievementMgr::Skip(int worldID) {
    for (const auto& info : infoDic)
        if (info->worldID < worldID)
            info->Skip();
}

// With worlds 101 to 104, a player in 101 gets the rows of 101 and 102, a player in 103 only those
// of 103. The objects stay owned by infoDic.
std::vector<AchievementData*> AchievementMgr::GetDataList() const {
    const int current = CurWorldID();
    std::vector<AchievementData*> list;
    for (const auto& info : infoDic) {
        if (info->worldID < current)
            continue;
        if (info->worldID >= LOOKAHEAD_WORLD_LIMIT && info->worldID != current)
            continue;
        for (const auto& data : info->DataList())
            list.push_back(data.get());
    }
    return list;
}

// Looks at the current world alone, though GetDataList can list later ones too.
int AchievementMgr::GetCanCompleteCount() const {
    const AchievementInfo* info = GetInfo(CurWorldID());
    if (info == nullptr)
        return 0;
    int count = 0;
    for (const auto& data : info->DataList())
        count += data->CanComplete() ? 1 : 0;
    return count;
}

void AchievementMgr::Reset() {
    for (const auto& info : infoDic)
        info->Reset();
}

void AchievementMgr::OnSaveGame(MsgArgs) {
    SaveData();
}

void AchievementMgr::OnWorldChange(MsgArgs args) {
    try {
        Skip(MsgArg<int32_t>(args, 0));
    } catch (const MsgArgError& error) {
        engine::Log::Error(std::string("AchievementMgr.OnWorldChange: ") + error.what());
    }
}

void AchievementMgr::OnAddAchievement(MsgArgs args) {
    AchievementType type{};
    int productID = 0;
    int amount = 0;
    // All three arguments are read before anything is counted, so a malformed message changes
    // nothing.
    try {
        type = MsgArg<AchievementType>(args, 0);
        productID = MsgArg<int32_t>(args, 1);
        amount = MsgArg<int32_t>(args, 2);
    } catch (const MsgArgError& error) {
        engine::Log::Error(std::string("AchievementMgr.OnAddAchievement: ") + error.what());
        return;
    }
    if (AchievementInfo* info = GetInfo(CurWorldID()))
        info->AddAchievement(type, productID, amount);
}
