#pragma once
// The achievements of one world, in table order, and the profit its claimed ones add up to.

#include "config/RefEnums.h"

#include <memory>
#include <vector>

class AchievementData;
class RefAchievement;

class AchievementInfo {
public:
    explicit AchievementInfo(int _worldID);
    ~AchievementInfo();
    AchievementInfo(const AchievementInfo&) = delete;
    AchievementInfo& operator=(const AchievementInfo&) = delete;

    void InitAchievement(const RefAchievement* row);
    void AddAchievement(AchievementType type, int productID, int value);
    // Sums the claimed profits; announces AchievementProfitChange when the sum moved.
    void CheckProfit();
    void Skip();
    void SaveData();
    void Reset();

    const std::vector<std::unique_ptr<AchievementData>>& DataList() const { return dataList; }

    const int worldID;
    float TotalProfit = 0.0f;

private:
    std::vector<std::unique_ptr<AchievementData>> dataList;
};
