#pragma once
// One hireable CEO: level 0 (not hired) to 5 and the skills of its row, each adding its Add per
// level to one effect.

#include "config/RefEnums.h"

#include <string>
#include <vector>

class RefCEO;
class RefCEOSkill;

class CEOInfo {
public:
    static constexpr const char* LV_KEY_PREFIX = "CEOLv_";

    // Loads the saved level and resolves the row's skill list.
    explicit CEOInfo(const RefCEO& row);

    const RefCEO* refCEO = nullptr;
    std::vector<const RefCEOSkill*> skillList;

    int Lv() const { return m_lv; }
    // Saves the level.
    void Lv(int value);

    // Cost + 2 x Lv - 2 diamonds.
    double GetCost() const;
    // Diamonds cover GetCost (the level cap is the caller's concern).
    bool CanUpgrade() const;
    bool IsMax() const;
    // When affordable or free: pays unless free, one level up, CEOUpgrade.
    void Upgrade(bool free);
    float GetSkillAddition(const RefCEOSkill& refSkill) const;
    std::string GetName() const;
    std::string GetCEOIcon() const;
    void Reset();

    std::string SaveKey() const;

private:
    int m_lv = 0;
};
