/*
 * Fills one CEO record per table row, making the row current first and then reading each column by
 * name.
 */
#pragma once
// A hireable CEO; Skills lists RefCEOSkill keys separated by commas.
// Asset "refdata/ceo", key column "Index".

#include "config/RefKind.h"

#include <string>

class RefCEO : public RefKind<RefCEO> {
public:
    static constexpr std::string_view NAME = "RefCEO";
    static constexpr std::string_view ASSET = "ceo";
    static constexpr std::string_view KEY_NAME = "Index";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefCEO key:";

    int Index = 0;
    std::string Name;
    std::string Skills;
    int Probability = 0;
    int Cost = 0;
    std::string Icon;
    std::string Desc;
    int BuildingID = 0;
    std::string BuildingName;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        Index = GetInt("Index");
        Name = GetString("Name");
        // Kept as unsplit text, because the column form of GetList splits at ';'. The overload
        // taking a separator can split it: "1,2" with ',' gives two elements, while an empty text
        // logs an error and gives none.
        Skills = GetString("Skills");
        Probability = GetInt("Probability");
        Cost = GetInt("Cost");
        Icon = GetString("Icon");
        Desc = GetString("Desc");
        BuildingID = GetInt("BuildingID");
        BuildingName = GetString("BuildingName");
    }
};
