/*
 * Holds the level of one CEO, saved under a key built from the row's Index, and prices and applies
 * its upgrades in diamonds. The skills are pointers to config rows, resolved once at construction;
 * the level is what changes afterwards. Upgrade stores the new level before it sends CEOUpgrade,
 * so a handler that sums skill additions reads the raised level.
 */
#include "economy/CEOInfo.h"

#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "save/LocalSave.h"
#include "save/StoredValue.h"

#include <string_view>

namespace {

constexpr int MAX_LEVEL = 5;

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

CEOInfo::CEOInfo(const RefCEO& row) : refCEO(&row) {
    m_lv = StoredValue::ReadInt(SaveKey(), 0, 0, MAX_LEVEL);
    std::string_view rest = row.Skills;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view piece = TrimSpaces(rest.substr(0, comma));
        int64_t key = 0;
        // The range is tested on the 64-bit value, so the cast to int below cannot turn a huge
        // number into some other key.
        if (!engine::ParseInt64(piece, key) || key < INT32_MIN || key > INT32_MAX) {
            engine::Log::Error("CEOInfo: CEO " + std::to_string(row.Index) + " names skill \"" +
                               std::string(piece) + "\", which is not a key");
        } else if (const RefCEOSkill* skill = RefCEOSkill::GetRef(static_cast<int>(key))) {
            skillList.push_back(skill);
        }
        // The last piece has no comma after it. Going on would add 1 to npos, which wraps to 0,
        // and the loop would never end.
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
}

std::string CEOInfo::SaveKey() const {
    return LV_KEY_PREFIX + std::to_string(refCEO->Index);
}

void CEOInfo::Lv(int value) {
    m_lv = value;
    LocalSave::SetInt(SaveKey(), m_lv);
}

double CEOInfo::GetCost() const {
    // With a Cost of 10, level 1 pays 10 and level 4 pays 16.
    return static_cast<double>(refCEO->Cost) + 2.0 * m_lv - 2.0;
}

bool CEOInfo::CanUpgrade() const {
    return CurrencyMgr::Instance().Diamond() >= GetCost();
}

bool CEOInfo::IsMax() const {
    return m_lv >= MAX_LEVEL;
}

void CEOInfo::Upgrade(bool free) {
    if (!CanUpgrade() && !free)
        return;
    if (!free)
        CurrencyMgr::Instance().MinusDiamond(GetCost());
    Lv(m_lv + 1);
    Send::SendMsg(SendType::CEOUpgrade);
}

float CEOInfo::GetSkillAddition(const RefCEOSkill& refSkill) const {
    return refSkill.Add * static_cast<float>(m_lv);
}

std::string CEOInfo::GetName() const {
    return refCEO->Name;
}

std::string CEOInfo::GetCEOIcon() const {
    return refCEO->Icon;
}

void CEOInfo::Reset() {
    Lv(0);
}
