/*
 * Turns one guide-tip row into typed fields, found by Index through the inherited GetRef. It holds
 * only table data; no running cool-down is tracked here.
 */
#pragma once
// A guide tip and its cool-down in seconds.
// Asset "refdata/tipguide", key column "Index".

#include "config/RefKind.h"

#include <string>

class RefTipGuide : public RefKind<RefTipGuide> {
public:
    static constexpr std::string_view NAME = "RefTipGuide";
    static constexpr std::string_view ASSET = "tipguide";
    static constexpr std::string_view KEY_NAME = "Index";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefTipGuide key:";

    int Index = 0;
    ::TipGuideType TipGuideType{};
    std::string IconStr;
    std::string Desc;
    ::TipGuideShowType TipGuideShowType{};
    // Read with GetFloat, so a cool-down can have a fraction of a second, unlike the whole-minute
    // UnlockTime of RefFloor.
    float Time = 0.0f;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        Index = GetInt("Index");
        TipGuideType = GetEnum<::TipGuideType>("TipGuideType");
        IconStr = GetString("IconStr");
        Desc = GetString("Desc");
        TipGuideShowType = GetEnum<::TipGuideShowType>("TipGuildShowType");
        Time = GetFloat("Time");
    }
};
