/*
 * Each table row becomes one record: LoadByLine makes the row current in RefBase, then copies its
 * cells into the fields by column name.
 */
#pragma once
// A production achievement of one world.
// Asset "refdata/achievement", key column "Index".

#include "config/RefKind.h"

#include <string>

class RefAchievement : public RefKind<RefAchievement> {
public:
    static constexpr std::string_view NAME = "RefAchievement";
    static constexpr std::string_view ASSET = "achievement";
    static constexpr std::string_view KEY_NAME = "Index";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefAchievement key:";

    int Index = 0;
    int WorldID = 0;
    ::AchievementType AchievementType{};
    std::string Desc;
    int ProductID = 0;
    int Condition = 0;
    float Profit = 0.0f;
    float Difficulty = 0.0f;

    void LoadByLine(const D2Row& row, int _line) override {
        // Has to run first: the getters below read the current row it sets, not an argument.
        RefBase::LoadByLine(row, _line);
        Index = GetInt("Index");
        WorldID = GetInt("WorldID");
        // Product (0) is the single declared value, so an empty or unknown cell also ends as
        // Product; the unknown one is logged.
        AchievementType = GetEnum<::AchievementType>("AchievementType");
        Desc = GetString("Desc");
        ProductID = GetInt("ProductID");
        Condition = GetInt("Condition");
        Profit = GetFloat("Profit");
        Difficulty = GetFloat("Difficulty");
    }
};
