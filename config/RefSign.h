#pragma once
// Daily sign-in rewards; not loaded at boot, so it stays empty.
// Asset "refdata/sign", key column "Day".

#include "config/RefKind.h"

#include <string>

class RefSign : public RefKind<RefSign> {
public:
    static constexpr std::string_view NAME = "RefSign";
    static constexpr std::string_view ASSET = "sign";
    static constexpr std::string_view KEY_NAME = "Day";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefSign key:";

    int Day = 0;
    ::RewardType RewardType{};
    int RewardNum = 0;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        Day = GetInt("Day");
        RewardType = GetEnum<::RewardType>("RewardType");
        RewardNum = GetInt("RewardNum");
    }
};
