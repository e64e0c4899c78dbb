/*
 * Fills the mission slots, keeps the shared counters and passes progress on to the slots. InitList
 * loads the row states first and then the slots, which look their rows up in them. MissionValueAdd
 * updates a counter, then lets the slots of that kind take up the change. After a collection,
 * MissionComplete uses SetMissionInfo to hand out the next table mission or a generated one. Each
 * of these paths ends in RefreshMissionTip.
 */
#include "meta/MissionMgr.h"

#include "config/RefMission.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/Money.h"
#include "engine/core/Log.h"
#include "meta/MissionData.h"
#include "meta/MissionInfo.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"

#include <algorithm>
#include <cmath>

MissionMgr::MissionMgr() = default;

MissionMgr::~MissionMgr() {
    m_subscriptions.Drop(); // gone also from a dispatch that is running
    WorldResetParticipant::Leave(this);
}

void MissionMgr::InitList() {
    WorldResetParticipant::Join(this);
    // The slots point into the row states: they go first.
    missionList.clear();
    missionDataList.clear();
    for (const RefMission& row : RefMission::cacheMap)
        missionDataList.push_back(std::make_unique<MissionData>(&row));
    InitCurMission();
    RefreshMissionTip();
}

void MissionMgr::InitMsg() {
    m_subscriptions.Add<&MissionMgr::MissionValueAdd>(SendType::MissionValueAdd, this);
}

void MissionMgr::ClearMsg() {
    m_subscriptions.Clear();
}

void MissionMgr::Init() {
    InitList();
    InitMsg();
}

void MissionMgr::Clear() {
    ClearMsg();
    WorldResetParticipant::Leave(this);
}

void MissionMgr::InitCurMission() {
    for (int i = 0; i < maxSelectMission; ++i) {
        // The slot joins missionList only once it is filled, so SetMissionInfo compares it with
        // the slots before it and not with itself.
        auto info = std::make_unique<MissionInfo>(*this, i);
        if (info->TargetValue() == 0.0)
            SetMissionInfo(*info);
        missionList.push_back(std::move(info));
    }
}

MissionInfo* MissionMgr::GetMissionInfo(int index) const {
    if (index < 0 || index >= static_cast<int>(missionList.size()))
        return nullptr;
    return missionList[static_cast<size_t>(index)].get();
}

MissionData* MissionMgr::GetMissionData(int missionID) const {
    if (missionID == 0) // the id of "no table mission"
        return nullptr;
    for (const auto& data : missionDataList)
        if (data->refMission->MissionId == missionID)
            return data.get();
    return nullptr;
}

// Only the first Idle row in table order is considered. If a slot already holds its kind, the row
// waits and a generated mission is tried instead.
void MissionMgr::SetMissionInfo(MissionInfo& info) {
    const auto idle = std::find_if(missionDataList.begin(), missionDataList.end(),
                                   [](const auto& data) { return data->State() == MissionState::Idle; });
    if (idle != missionDataList.end()) {
        const ::MissionType kind = (*idle)->refMission->MissionType;
        const bool inUse = std::any_of(missionList.begin(), missionList.end(),
                                       [kind](const auto& slot) { return slot->MissionType() == kind; });
        if (!inUse) {
            (*idle)->SetState(MissionState::Doing);
            info.SetData(idle->get());
            return;
        }
    }

    // Without income an Earn or Spend target would come out as 0, which is the mark of an empty
    // slot, so both kinds are dropped.
    const double income = FactoryMgr::Instance().FactoriesPerSecondIncome;
    std::vector<::MissionType> candidates(std::begin(randomTypeList), std::end(randomTypeList));
    if (income == 0.0)
        std::erase_if(candidates,
                      [](::MissionType t) { return t == ::MissionType::Earn || t == ::MissionType::Spend; });
    for (const auto& slot : missionList)
        std::erase(candidates, slot->MissionType());
    // With no kind left the slot stays as it is until a later refill.
    if (candidates.empty())
        return;

    const ::MissionType kind =
        candidates[static_cast<size_t>(ToolMgr::Range(0, static_cast<int>(candidates.size())))];
    // One roll sets both length and pay: r = 2 at an income of 5 per second gives 5 x 3 x 600 =
    // 9000, or 6 minutes for PlayTime, and a reward of 4 either way.
    const int r = ToolMgr::RangeWithMax(1, 4);
    double target = 0.0;
    if (kind == ::MissionType::PlayTime)
        target = r + 4; // minutes
    else
        target = Money::Finite(income * (r + 1) * 10.0 * 60.0); // 20 to 50 minutes of income
    info.SetData(kind, target, r + 2);
}

void MissionMgr::MissionComplete(MissionInfo& info) {
    SetMissionInfo(info);
    // The refill may have changed which kinds are free, so slots that stayed empty for lack of one
    // get another try.
    for (const auto& slot : missionList)
        if (slot->MissionType() == ::MissionType::Null)
            SetMissionInfo(*slot);
    RefreshMissionTip();
}

// Announces only a count that differs from the last one, so calling it after a change that
// completes nothing sends no message.
void MissionMgr::RefreshMissionTip() {
    int count = 0;
    for (const auto& slot : missionList)
        count += slot->CanComplete() ? 1 : 0;
    if (count != m_completeCount) {
        m_completeCount = count;
        Send::SendMsg(SendType::MissionTip);
    }
}

// Saved state is cleared before the slots are rebuilt: Idle rows make the table start from its
// first row again, and each slot's Reset stores target 0, so InitCurMission refills it. Pointers
// from GetMissionInfo end here.
void MissionMgr::Reset() {
    SetAccumulator(GetAccumulatorKey(::MissionType::UnlockFactory, 0), 0.0);
    SetAccumulator(GetAccumulatorKey(::MissionType::ReachFloor, 0), 0.0);
    for (const auto& data : missionDataList)
        data->Reset();
    for (const auto& slot : missionList)
        slot->Reset();
    missionList.clear();
    InitCurMission();
    RefreshMissionTip();
}

void MissionMgr::MissionValueAdd(MsgArgs args) {
    ::MissionType kind{};
    double amount = 0.0;
    int detail = 0;
    try {
        kind = MsgArg<::MissionType>(args, 0);
        amount = MsgArg<double>(args, 1);
        detail = MsgArg<int32_t>(args, 2);
    } catch (const MsgArgError& error) {
        engine::Log::Error(std::string("MissionMgr.MissionValueAdd: ") + error.what());
        return;
    }
    if (!std::isfinite(amount)) {
        // One such amount would leave a slot at a value no target compares with.
        engine::Log::Error("MissionMgr.MissionValueAdd: amount is not a number");
        return;
    }

    // The counters move before the slots do, because a slot with a table mission rereads its
    // counter in AddValue. Kinds without a case here touch no counter; a generated mission adds
    // the amount itself.
    switch (kind) {
    case ::MissionType::UnlockFactory: {
        // Each message counts as one unlock, whatever its amount.
        const std::string key = GetAccumulatorKey(kind, 0);
        SetAccumulator(key, Money::RoundHalfEven(GetAccumulator(key) + 1.0));
        break;
    }
    case ::MissionType::ReachFloor:
    case ::MissionType::ReachFloorAny: {
        const std::string key = GetAccumulatorKey(kind, detail);
        // Keeps the maximum: at 12, an amount of 9 changes nothing and 15 makes it 15.
        if (amount > GetAccumulator(key))
            SetAccumulator(key, Money::RoundHalfEven(amount));
        break;
    }
    default:
        break;
    }

    for (const auto& slot : missionList)
        if (slot->MissionType() == kind)
            slot->AddValue(amount);
    Send::SendMsg(SendType::MissionValueChange);
    RefreshMissionTip();
}

// Detail 0 adds no suffix, 5 adds "_5". The result is a save key, so another format would no
// longer find stored progress.
std::string MissionMgr::GetAccumulatorKey(::MissionType type, int detail) {
    std::string key(EnumName(type));
    if (key.empty())
        key = std::to_string(static_cast<int>(type));
    if (detail != 0) {
        key += '_';
        key += std::to_string(detail);
    }
    return key;
}

// A missing key reads as 0. Unreadable text does too, and stays in the save until the next
// SetAccumulator.
double MissionMgr::GetAccumulator(const std::string& key) {
    const std::string text = LocalSave::GetString(key, "0");
    double value = 0.0;
    if (!SaveFormat::TryParseDouble(text, value) || !std::isfinite(value)) {
        engine::Log::Error("MissionMgr: unreadable counter \"" + text + "\" under " + key + ", read as 0");
        return 0.0;
    }
    return value;
}

void MissionMgr::SetAccumulator(const std::string& key, double value) {
    LocalSave::SetString(key, SaveFormat::FormatGeneral(value));
}
