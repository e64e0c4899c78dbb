/*
 * Counts products towards one achievement's target and turns a met target into claimed profit. The
 * constructor restores count and state from the save. After that AddValue changes memory only,
 * while the setters, and with them SaveData, Complete, Skip and Reset, write through LocalSave. A
 * claim goes from CanComplete through Complete to the owning AchievementInfo, which sums its
 * profit anew.
 */
#include "meta/AchievementData.h"

#include "config/RefAchievement.h"
#include "core/Send.h"
#include "engine/core/Log.h"
#include "meta/AchievementInfo.h"
#include "save/LocalSave.h"
#include "save/StoredValue.h"

#include <climits>
#include <cmath>
#include <cstdint>

AchievementData::AchievementData(AchievementInfo* info, const RefAchievement* row)
    : achInfo(info), refAchievement(row) {
    m_curValue = LocalSave::GetInt(CurValueKey(), 0);
    if (m_curValue > StoredValue::MAX_COUNT)
        m_curValue = StoredValue::Clamp(CurValueKey(), m_curValue, 0, StoredValue::MAX_COUNT);
    if (m_curValue < 0) {
        engine::Log::Error("AchievementData: negative count " + std::to_string(m_curValue) + " under " +
                           CurValueKey() + ", counting from 0");
        m_curValue = 0;
    }
    const int state = LocalSave::GetInt(StateKey(), static_cast<int>(AchievementState::Doing));
    if (state >= static_cast<int>(AchievementState::Doing) &&
        state <= static_cast<int>(AchievementState::Complete)) {
        m_state = static_cast<AchievementState>(state);
    } else {
        // Reopening keeps the player's chance at the reward; a wrong "claimed" would grant profit.
        engine::Log::Error("AchievementData: unknown state " + std::to_string(state) + " under " +
                           StateKey() + ", taken as in progress");
        m_state = AchievementState::Doing;
    }
}

std::string AchievementData::CurValueKey() const {
    return CUR_VALUE_KEY + std::to_string(refAchievement->Index);
}

std::string AchievementData::StateKey() const {
    return STATE_KEY + std::to_string(refAchievement->Index);
}

void AchievementData::SetCurValue(int value) {
    m_curValue = value;
    LocalSave::SetInt(CurValueKey(), value);
}

void AchievementData::SetState(AchievementState value) {
    m_state = value;
    LocalSave::SetInt(StateKey(), static_cast<int>(value));
}

// Counting stops once the target is met, so the message goes out on the crossing only: with target
// 100 and count 95, adding 10 gives 105 and sends it, and the next call returns early.
void AchievementData::AddValue(AchievementType type, int productID, int value) {
    if (refAchievement->AchievementType != type)
        return;
    if (refAchievement->ProductID != 0 && refAchievement->ProductID != productID)
        return;
    const int target = GetCondition();
    if (m_state != AchievementState::Doing || m_curValue >= target)
        return;
    // The sum is taken in 64 bits because int overflow would be undefined; it is then clamped to
    // the int range.
    const int64_t sum = static_cast<int64_t>(m_curValue) + value;
    m_curValue = static_cast<int>(sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : sum));
    if (m_curValue >= target)
        Send::SendMsg(SendType::AchievementCanComplete);
}

int AchievementData::GetCondition() const {
    const float target = static_cast<float>(refAchievement->Condition) * refAchievement->Difficulty;
    // A table typo (a huge or non-numeric difficulty) must not turn into an undefined conversion.
    if (!std::isfinite(target))
        return target > 0.0f ? INT_MAX : 0;
    // 2147483648.0f is 2^31, the first float past INT_MAX, which has no exact float of its own.
    if (target >= 2147483648.0f)
        return INT_MAX;
    if (target <= -2147483648.0f)
        return INT_MIN;
    // Drops the fraction: 25 x 1.5 = 37.5 gives a target of 37.
    return static_cast<int>(target);
}

float AchievementData::GetProgress() const {
    const int target = GetCondition();
    // A target of 0 is met from the start; a bar of 0/0 would be no number at all.
    if (target <= 0)
        return 1.0f;
    // Can exceed 1, as the last batch may overshoot: 105 of 100 gives 1.05.
    return static_cast<float>(m_curValue) / static_cast<float>(target);
}

bool AchievementData::CanComplete() const {
    return m_state == AchievementState::Doing && m_curValue >= GetCondition();
}

void AchievementData::Complete() {
    if (!CanComplete())
        return;
    // The state goes first because CheckProfit sums only rows in Complete; the floors are
    // refreshed last, when the new TotalProfit is in place.
    SetState(AchievementState::Complete);
    achInfo->CheckProfit();
    Send::SendMsg(SendType::RefreshAllFloorGain);
}

// A claimed row keeps its state and so its profit.
void AchievementData::Skip() {
    if (m_state == AchievementState::Doing)
        SetState(AchievementState::Skip);
}

void AchievementData::SaveData() {
    SetCurValue(m_curValue);
}

void AchievementData::Reset() {
    SetCurValue(0);
    SetState(AchievementState::Doing);
}
