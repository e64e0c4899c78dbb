/*
 * Owns the CEOs built from the config table, hires them against diamonds and keeps one sum per
 * skill type for the economy to read. Hires and upgrades send CEOUpgrade, and the handler here
 * rebuilds the sums from zero, so they are right again once that message has been handled. Init
 * must run before play, because prices, draws and sums rest on the hire count and the list it
 * loads.
 */
#include "economy/CEOMgr.h"

#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "engine/core/Random.h"
#include "save/LocalSave.h"
#include "save/StoredValue.h"

#include <climits>
#include <cstdint>

CEOMgr::~CEOMgr() {
    m_subscriptions.Drop(); // gone also from a dispatch that is running
}

void CEOMgr::Init() {
    m_hireCount = StoredValue::ReadInt(HIRE_COUNT_KEY, 0, 0, StoredValue::MAX_COUNT);
    InitList();
    // Registered before the factory manager's handler, so the sums are fresh when it refreshes.
    InitMsg();
}

void CEOMgr::InitList() {
    infoList.clear();
    for (const RefCEO& row : RefCEO::cacheMap)
        infoList.push_back(std::make_unique<CEOInfo>(row));
    RefreshAddition();
}

void CEOMgr::InitMsg() {
    m_subscriptions.Add<&CEOMgr::CEOUpgrade>(SendType::CEOUpgrade, this);
}

void CEOMgr::Clear() {
    ClearMsg();
}

void CEOMgr::ClearMsg() {
    m_subscriptions.Clear();
}

void CEOMgr::HireCount(int value) {
    m_hireCount = value;
    LocalSave::SetInt(HIRE_COUNT_KEY, m_hireCount);
}

float CEOMgr::GetTypeAddition(CEOSkillType skillType) const {
    const auto found = additionDic.find(skillType);
    return found == additionDic.end() ? 0.0f : found->second;
}

void CEOMgr::RefreshAddition() {
    // Zeroing first keeps repeated calls from piling up. Unhired CEOs need no filter, since level
    // 0 adds 0; two CEOs with Add 0.1 on the same type at levels 2 and 3 give 0.5.
    for (auto& [type, value] : additionDic)
        value = 0.0f;
    for (const auto& info : infoList)
        for (const RefCEOSkill* skill : info->skillList)
            additionDic[skill->CEOSkillType] += info->GetSkillAddition(*skill);
}

double CEOMgr::GetHireCost(int buildingID) const {
    // A draw at hire count 3 costs 60, and the first one, at count 0, costs nothing. A CEO with
    // BuildingID 4 costs 80 whatever the count.
    return static_cast<double>(HIRE_COST_STEP) * (buildingID != 0 ? buildingID : m_hireCount);
}

bool CEOMgr::CanHire(int buildingID) const {
    return CurrencyMgr::Instance().Diamond() >= GetHireCost(buildingID);
}

CEOInfo* CEOMgr::ChooseCandidate(const std::vector<CEOInfo*>& candidates, int r) {
    if (candidates.empty())
        return nullptr;
    int64_t sum = 0;
    for (CEOInfo* candidate : candidates) {
        // With weights 5, 3 and 2 the sums run 5, 8, 10, so r = 6 picks the second candidate.
        sum += candidate->refCEO->Probability;
        if (r <= sum)
            return candidate;
    }
    return candidates.back();
}

void CEOMgr::RandomHire(bool fix) {
    if (!CanHire(0) && !fix)
        return;
    std::vector<CEOInfo*> candidates;
    int64_t weights = 0;
    for (const auto& info : infoList) {
        if (info->Lv() < 1) {
            candidates.push_back(info.get());
            weights += info->refCEO->Probability;
        }
    }
    // Returning before the payment means a full staff costs the player nothing.
    if (candidates.empty())
        return;
    if (!fix) {
        // The price is taken before the count goes up, because GetHireCost(0) reads that count.
        CurrencyMgr::Instance().MinusDiamond(GetHireCost(0));
        HireCount(m_hireCount + 1);
    }
    CEOInfo* chosen = nullptr;
    // The first paid hire is the table's first CEO, as long as that one is still to be hired (a
    // free hire may have taken it already; hiring must never level up a CEO who is on the staff).
    if (m_hireCount == 1 && candidates.front() == infoList.front().get()) {
        chosen = candidates.front();
    } else {
        // Held between 1 and INT_MAX - 1, so that adding 1 for the upper bound of the draw cannot
        // overflow an int.
        const int maxDraw = static_cast<int>(weights < 1 ? 1 : (weights >= INT_MAX ? INT_MAX - 1 : weights));
        const int r = engine::Random::Shared().Range(1, maxDraw + 1);
        chosen = ChooseCandidate(candidates, r);
    }
    chosen->Lv(chosen->Lv() + 1);
    Send::SendMsg(SendType::CEOUpgrade);
}

void CEOMgr::HireCEO(CEOInfo& ceoInfo) {
    // The caller tests the funds with CanHire beforehand. The hire count stays as it is, so a
    // direct hire does not raise the price of the next draw.
    CurrencyMgr::Instance().MinusDiamond(GetHireCost(ceoInfo.refCEO->BuildingID));
    ceoInfo.Lv(ceoInfo.Lv() + 1);
    Send::SendMsg(SendType::CEOUpgrade);
}

bool CEOMgr::HasCEOLock() const {
    for (const auto& info : infoList)
        if (info->Lv() < 1)
            return true;
    return false;
}

bool CEOMgr::CanUnlockOrUpgrade() const {
    for (const auto& info : infoList) {
        if (info->Lv() < 1 ? CanHire(info->refCEO->BuildingID) : info->CanUpgrade())
            return true;
    }
    return false;
}

CEOInfo* CEOMgr::GetInfo(int index) {
    for (const auto& info : infoList)
        if (info->refCEO->Index == index)
            return info.get();
    return nullptr;
}

void CEOMgr::Reset() {
    HireCount(0);
    for (const auto& info : infoList)
        info->Reset();
    // Called directly, because Reset sends no CEOUpgrade that would trigger it.
    RefreshAddition();
}

void CEOMgr::CEOUpgrade(MsgArgs) {
    RefreshAddition();
}
