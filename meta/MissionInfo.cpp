/*
 * Runs one mission slot: restores it from the save, tracks its progress, and pays and empties it
 * on collection. missionData decides where values come from: with a row, RefreshData takes target,
 * reward and kind from it and the progress from a shared counter; without one, it reads the slot's
 * own keys. MissionMgr fills the slot through SetData and reports progress through AddValue.
 * CompleteMission hands the emptied slot back to the manager for refilling.
 */
#include "meta/MissionInfo.h"

#include "config/RefMission.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "economy/Money.h"
#include "engine/core/Log.h"
#include "meta/MissionData.h"
#include "meta/MissionMgr.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"

#include <cmath>

namespace {

// A slot's own number keys: absent is 0; text that is no usable amount is logged and read as 0,
// which leaves the slot to be refilled rather than stuck on a target nothing can reach.
double ReadSlotNumber(const std::string& key) {
    const std::string text = LocalSave::GetString(key, "0");
    double value = 0.0;
    if (!SaveFormat::TryParseDouble(text, value) || !std::isfinite(value) || value < 0.0) {
        engine::Log::Error("MissionInfo: unreadable amount \"" + text + "\" under " + key + ", read as 0");
        return 0.0;
    }
    return value;
}

bool IsDeclaredType(MissionType type) {
    return !EnumName(type).empty();
}

} // namespace

// The owner's row states must be loaded by now. An id that matches no row gives a null
// missionData, and the slot is then read from its own keys.
MissionInfo::MissionInfo(MissionMgr& owner, int index) : MissionIndex(index), m_owner(owner) {
    m_dataID = LocalSave::GetInt(SlotKey(DATA_ID_KEY), 0);
    missionData = m_owner.GetMissionData(m_dataID);
    RefreshData();
}

std::string MissionInfo::SlotKey(const char* prefix) const {
    return prefix + std::to_string(MissionIndex);
}

std::string MissionInfo::CurValueKey() const {
    if (missionData != nullptr)
        return MissionMgr::GetAccumulatorKey(missionData->refMission->MissionType,
                                             missionData->refMission->FactorId);
    return SlotKey(CUR_KEY);
}

void MissionInfo::SetDataID(int value) {
    m_dataID = value;
    LocalSave::SetInt(SlotKey(DATA_ID_KEY), value);
}

// With a row nothing is saved here, because the progress belongs to the shared counter, which
// MissionMgr writes. Rounding takes 2.5 to 2 and 3.5 to 4.
void MissionInfo::SetCurValue(double value) {
    m_curValue = Money::RoundHalfEven(Money::Finite(value));
    if (missionData == nullptr)
        LocalSave::SetString(SlotKey(CUR_KEY), SaveFormat::FormatWhole(m_curValue));
}

void MissionInfo::SetTargetValue(double value) {
    m_targetValue = Money::RoundHalfEven(Money::Finite(value));
    LocalSave::SetString(SlotKey(TARGET_KEY), SaveFormat::FormatWhole(m_targetValue));
}

void MissionInfo::SetReward(int value) {
    m_reward = value;
    LocalSave::SetInt(SlotKey(REWARD_KEY), value);
}

// The leading :: picks the enum; inside the class the plain name is the getter.
void MissionInfo::SetMissionType(::MissionType value) {
    m_type = value;
    LocalSave::SetInt(SlotKey(TYPE_KEY), static_cast<int>(value));
}

void MissionInfo::SetData(::MissionType type, double target, int reward) {
    // A generated mission has no row; a slot that still pointed at one would keep reading it.
    missionData = nullptr;
    if (m_dataID != 0)
        SetDataID(0);
    SetMissionType(type);
    SetTargetValue(target);
    SetReward(reward);
    SetCurValue(0.0);
    RefreshData();
}

void MissionInfo::SetData(MissionData* data) {
    missionData = data;
    SetDataID(data->refMission->MissionId);
    // This 0 lasts only until RefreshData reads the shared counter, so earlier progress counts:
    // with the counter at 12 and a Condition of 10 the mission can be collected at once.
    SetCurValue(0.0);
    RefreshData();
}

void MissionInfo::RefreshData() {
    if (missionData == nullptr) {
        m_targetValue = Money::RoundHalfEven(ReadSlotNumber(SlotKey(TARGET_KEY)));
        m_reward = LocalSave::GetInt(SlotKey(REWARD_KEY), 0);
        m_type = static_cast<::MissionType>(LocalSave::GetInt(SlotKey(TYPE_KEY), 0));
        if (!IsDeclaredType(m_type)) {
            engine::Log::Error("MissionInfo: unknown mission kind " +
                               std::to_string(static_cast<int>(m_type)) + " under " + SlotKey(TYPE_KEY) +
                               ", the slot is refilled");
            // Target 0 marks the slot as empty, which makes InitCurMission refill it.
            m_type = ::MissionType::Null;
            m_targetValue = 0.0;
        }
        m_curValue = Money::RoundHalfEven(ReadSlotNumber(SlotKey(CUR_KEY)));
        return;
    }
    const RefMission* row = missionData->refMission;
    m_targetValue = Money::RoundHalfEven(static_cast<double>(row->Condition));
    m_reward = row->RewardValue;
    m_type = row->MissionType;
    m_curValue = Money::RoundHalfEven(MissionMgr::GetAccumulator(CurValueKey()));
}

// A table mission ignores the value: the manager has already updated the shared counter, so
// rereading it is enough.
void MissionInfo::AddValue(double value) {
    if (missionData != nullptr)
        RefreshData();
    else
        SetCurValue(Money::Add(m_curValue, value));
}

// Without the first test an empty slot, 0 of 0, would count as complete.
bool MissionInfo::CanComplete() const {
    return m_targetValue > 0.0 && m_curValue >= m_targetValue;
}

void MissionInfo::CompleteMission() {
    if (!CanComplete())
        return;
    // Target and kind are cleared before the refill, which frees the finished kind for a new
    // mission. If none can be given, the slot stays empty and cannot be collected again.
    SetTargetValue(0.0);
    SetMissionType(::MissionType::Null);
    if (missionData != nullptr)
        missionData->Complete();
    missionData = nullptr;
    SetDataID(0);
    CurrencyMgr::Instance().AddDiamond(static_cast<double>(m_reward));
    SetReward(0);
    m_owner.MissionComplete(*this);
    Send::SendMsg(SendType::MissionComplete, {MissionIndex});
}

std::string MissionInfo::GetDesc() const {
    if (missionData != nullptr)
        return missionData->refMission->Desc;
    switch (m_type) {
    case ::MissionType::PlayTime:
        return "Play for {0}m";
    case ::MissionType::Earn:
        return "Earn {0} cash";
    case ::MissionType::Spend:
        return "Spend {0} cash";
    default:
        return {};
    }
}

void MissionInfo::Reset() {
    // Has to run while missionData is still set, since CurValueKey then names the shared counter;
    // SetCurValue below clears the slot's own key.
    LocalSave::SetString(CurValueKey(), "0");
    SetTargetValue(0.0);
    missionData = nullptr;
    SetMissionType(::MissionType::Null);
    SetCurValue(0.0);
    SetDataID(0);
    SetReward(0);
}
