#pragma once
// The CEOs: hiring (a weighted draw among the unhired, paid in diamonds, the first paid hire always
// the table's first CEO) and the summed skill additions the economy reads per effect.

#include "config/RefEnums.h"
#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"
#include "economy/CEOInfo.h"

#include <map>
#include <memory>
#include <vector>

class CEOMgr : public Singleton<CEOMgr> {
public:
    static constexpr const char* HIRE_COUNT_KEY = "HireCEOCount";
    static constexpr int HIRE_COST_STEP = 20;

    // Tests build their own managers to read a save back as a fresh start would.
    CEOMgr() = default;
    ~CEOMgr() override;

    // Loads the hire count, builds the list, sums the additions and listens for CEOUpgrade.
    void Init();
    void InitList();
    void InitMsg();
    void Clear();
    void ClearMsg();

    float GetTypeAddition(CEOSkillType skillType) const;
    void RefreshAddition();
    // 20 x (buildingID, or the hire count when it is 0) diamonds.
    double GetHireCost(int buildingID) const;
    bool CanHire(int buildingID) const;
    void RandomHire(bool fix);
    // The walk of the hiring draw: the first candidate whose running sum of weights reaches r
    // (1 to the sum of weights), the last one when none does; null for no candidates.
    static CEOInfo* ChooseCandidate(const std::vector<CEOInfo*>& candidates, int r);
    void HireCEO(CEOInfo& ceoInfo);
    bool HasCEOLock() const;
    bool CanUnlockOrUpgrade() const;
    CEOInfo* GetInfo(int index);
    // World reset: no hires, every level 0, additions 0.
    void Reset();
    // Bus handler of CEOUpgrade.
    void CEOUpgrade(MsgArgs objs);

    int HireCount() const { return m_hireCount; }
    // Saves the hire count.
    void HireCount(int value);

    std::vector<std::unique_ptr<CEOInfo>> infoList;
    std::map<CEOSkillType, float> additionDic;

private:
    int m_hireCount = 0;
    Subscriptions m_subscriptions;
};
