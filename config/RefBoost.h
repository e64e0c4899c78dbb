/*
 * Fills one boost record per table row; cells are fetched by column name, so the order of the
 * columns in the table does not matter.
 */
#pragma once
// A boost item: its kind, multiple and duration in seconds.
// Asset "refdata/boost", key column "Index".

#include "config/RefKind.h"

#include <string>

class RefBoost : public RefKind<RefBoost> {
public:
    static constexpr std::string_view NAME = "RefBoost";
    static constexpr std::string_view ASSET = "boost";
    static constexpr std::string_view KEY_NAME = "Index";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefBoost key:";

    int Index = 0;
    ::BoostType BoostType{};
    float Multiple = 0.0f;
    int Time = 0;
    std::string IconStr;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        Index = GetInt("Index");
        // The cell holds the declared name, not the number: "Boost_x10" is stored as 3, and an
        // empty or unknown cell becomes Boost_x2 (0).
        BoostType = GetEnum<::BoostType>("BoostType");
        Multiple = GetFloat("Multiple");
        Time = GetInt("Time");
        IconStr = GetString("IconStr");
    }
};
