/*
 * Turns one wheel row into typed fields, found by Index through the inherited GetRef.
 */
#pragma once
// One segment of the spin wheel.
// Asset "refdata/spin", key column "Index".

#include "config/RefKind.h"

#include <string>

class RefSpin : public RefKind<RefSpin> {
public:
    static constexpr std::string_view NAME = "RefSpin";
    static constexpr std::string_view ASSET = "spin";
    static constexpr std::string_view KEY_NAME = "Index";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefSpin key:";

    int Index = 0;
    ::RewardType RewardType{};
    int Value = 0;
    // Kept as the table gives it; no scaling and no total over the segments is worked out here, so
    // a reader needing a share must sum the rows.
    int Probability = 0;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        Index = GetInt("Index");
        RewardType = GetEnum<::RewardType>("RewardType");
        Value = GetInt("Value");
        Probability = GetInt("Probability");
    }
};
