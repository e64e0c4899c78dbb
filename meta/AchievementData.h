#pragma once
// One production achievement: how many products of its kind were made in its world, and whether it
// is still open, claimed or closed. The count changes in memory on every product and reaches the
// save only on SaveGame (through SaveData); a claim is written at once, so claims are never lost.

#include "config/RefEnums.h"

#include <string>

class AchievementInfo;
class RefAchievement;

// There is no 0: a stored 0 is not a state.
enum class AchievementState : int {
    Doing = 1,    // counting; claimable once the target is met
    Skip = 2,     // closed without reward, its world was left behind
    Complete = 3, // claimed; its profit counts
};

class AchievementData {
public:
    static constexpr const char* CUR_VALUE_KEY = "AchievementCurValue_";
    static constexpr const char* STATE_KEY = "AchievementState_";

    // Loads the count and the state of the row from the save.
    AchievementData(AchievementInfo* info, const RefAchievement* row);

    int CurValue() const { return m_curValue; }
    void SetCurValue(int value); // saved
    AchievementState State() const { return m_state; }
    void SetState(AchievementState value); // saved

    // Counts `value` products when the row asks for this kind and product (ProductID 0 takes any)
    // and the target is not met yet. In memory only.
    void AddValue(AchievementType type, int productID, int value);
    // Condition x Difficulty in single precision, truncated.
    int GetCondition() const;
    float GetProgress() const;
    bool CanComplete() const;
    // The claim: only while open with the target met.
    void Complete();
    void Skip();
    void SaveData();
    void Reset();

    std::string CurValueKey() const;
    std::string StateKey() const;

    AchievementInfo* achInfo;             // not owned
    const RefAchievement* refAchievement; // not owned

private:
    int m_curValue = 0;
    AchievementState m_state = AchievementState::Doing;
};
