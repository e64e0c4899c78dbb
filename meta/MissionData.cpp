/*
 * Keeps one table mission's state in memory and in the save: the constructor reads it, and
 * Complete and Reset go through SetState, which writes at once.
 */
#include "meta/MissionData.h"

#include "config/RefMission.h"
#include "engine/core/Log.h"
#include "save/LocalSave.h"

#include <string>

namespace {

std::string StateKey(const RefMission* row) {
    return MissionData::STATE_KEY + std::to_string(row->MissionId);
}

} // namespace

MissionData::MissionData(const RefMission* row) : refMission(row) {
    const int state = LocalSave::GetInt(StateKey(row), static_cast<int>(MissionState::Idle));
    // Checked before the cast, so a stored 3 or -1 becomes Idle; the save keeps the bad number
    // until the next SetState.
    if (state >= static_cast<int>(MissionState::Idle) && state <= static_cast<int>(MissionState::Complete)) {
        m_state = static_cast<MissionState>(state);
    } else {
        // Not offered yet is the state from which the mission can still be played and paid.
        engine::Log::Error("MissionData: unknown state " + std::to_string(state) + " under " + StateKey(row) +
                           ", taken as not offered");
        m_state = MissionState::Idle;
    }
}

void MissionData::SetState(MissionState value) {
    m_state = value;
    LocalSave::SetInt(StateKey(refMission), static_cast<int>(value));
}

// Only records the state; the reward is paid by MissionInfo::CompleteMission.
void MissionData::Complete() {
    SetState(MissionState::Complete);
}

void MissionData::Reset() {
    SetState(MissionState::Idle);
}
