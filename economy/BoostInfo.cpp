#include "economy/BoostInfo.h"

#include "config/RefBoost.h"
#include "core/Send.h"
#include "economy/BoostMgr.h"
#include "engine/core/Log.h"
#include "save/LocalSave.h"
#include "save/StoredValue.h"

#include <cstdint>

BoostInfo::BoostInfo(BoostMgr& owner, const RefBoost& row)
    : refBoost(&row), index(row.Index), m_owner(&owner) {
    m_boostBackpack = StoredValue::ReadInt(SaveKey(), 0, 0, StoredValue::MAX_COUNT);
}

std::string BoostInfo::SaveKey() const {
    return BACKPACK_KEY_PREFIX + std::to_string(index);
}

void BoostInfo::BoostBackpack(int value) {
    m_boostBackpack = value;
    LocalSave::SetInt(SaveKey(), m_boostBackpack);
    Send::SendMsg(SendType::BoostBackpackChange);
}

void BoostInfo::Use(int count) {
    // Using none or a negative number would start an empty timer or hand out items.
    if (count < 1) {
        engine::Log::Error("BoostInfo.Use: refused a count of " + std::to_string(count) + " for boost_" +
                           std::to_string(index));
        return;
    }
    if (count > m_boostBackpack) {
        engine::Log::Info("Not much boost_" + std::to_string(index));
        return;
    }
    BoostBackpack(m_boostBackpack - count);
    // In 64 bits: a long row duration times many items must not wrap around.
    m_owner->AddTime(refBoost->BoostType, static_cast<int64_t>(refBoost->Time) * count);
}

void BoostInfo::Add(bool /*showTip*/) {
    BoostBackpack(m_boostBackpack + 1);
}
