/*
 * Owns the research items and answers questions that span them. InitDic must run first, since it
 * fills upgradeDic from the table and the other methods walk that map. Sums and counts take the
 * items of the current world plus those with WorldID 0, and CurWorldID is asked anew on each call,
 * so a change of world needs no rebuild.
 */
#include "economy/UpgradeMgr.h"

#include "config/RefUpgrade.h"
#include "save/LocalSave.h"

void UpgradeMgr::SetCurWorldSource(CurWorldSource source) {
    s_curWorldSource = source;
}

int UpgradeMgr::CurWorldID() {
    if (s_curWorldSource)
        return s_curWorldSource();
    return LocalSave::GetInt(CUR_WORLD_ID_KEY, DEFAULT_WORLD_ID);
}

void UpgradeMgr::Init() {
    InitDic();
}

// Rebuilding destroys the old items, so pointers handed out by GetTypeList must not be kept across
// this call. The new items load their levels from the save.
void UpgradeMgr::InitDic() {
    // Built once from the table; a second call starts over rather than listing every item twice.
    upgradeDic.clear();
    for (const RefUpgrade& row : RefUpgrade::cacheMap)
        upgradeDic[row.UpgradeType].push_back(std::make_unique<UpgradeInfo>(row));
}

// Two matching items with Profit 0.05 at level 3 and 0.1 at level 2 give 0.15 + 0.2 = 0.35. With
// no match the sum is 0.
float UpgradeMgr::GetProfit(ProfitType type) const {
    const int world = CurWorldID();
    float sum = 0.0f;
    for (const auto& [category, list] : upgradeDic) {
        for (const auto& info : list) {
            const RefUpgrade& row = *info->refUpgrade;
            if ((row.WorldID == world || row.WorldID == 0) && row.ProfitType == type)
                sum += row.Profit * static_cast<float>(info->Lv());
        }
    }
    return sum;
}

// The pointers stay owned by upgradeDic. A category without rows gives an empty list.
std::vector<UpgradeInfo*> UpgradeMgr::GetTypeList(UpgradeType type) const {
    std::vector<UpgradeInfo*> list;
    const auto found = upgradeDic.find(type);
    if (found == upgradeDic.end())
        return list;
    if (type == UpgradeType::Epic) {
        for (const auto& info : found->second)
            list.push_back(info.get());
        return list;
    }
    const int world = CurWorldID();
    for (const auto& info : found->second)
        if (info->refUpgrade->WorldID == world)
            list.push_back(info.get());
    return list;
}

int UpgradeMgr::GetCanUpgradeCount() const {
    const int world = CurWorldID();
    int count = 0;
    for (const auto& [category, list] : upgradeDic)
        for (const auto& info : list)
            if ((info->refUpgrade->WorldID == world || info->refUpgrade->WorldID == 0) && info->CanUpgrade())
                ++count;
    return count;
}

void UpgradeMgr::Reset() {
    for (const auto& [category, list] : upgradeDic)
        for (const auto& info : list)
            info->Reset();
}

void UpgradeMgr::ResetAll() {
    for (const auto& [category, list] : upgradeDic)
        for (const auto& info : list)
            info->ResetAll();
}
