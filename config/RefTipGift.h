/*
 * Turns one gift-tip row into typed fields, found through the inherited GetRef by Index.
 */
#pragma once
// A gift tip.
// Asset "refdata/tipgift", key column "Index".

#include "config/RefKind.h"

#include <string>

class RefTipGift : public RefKind<RefTipGift> {
public:
    static constexpr std::string_view NAME = "RefTipGift";
    static constexpr std::string_view ASSET = "tipgift";
    static constexpr std::string_view KEY_NAME = "Index";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefTipGift key:";

    int Index = 0;
    ::TipGiftType TipGiftType{};
    std::string Desc;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        // Index comes from the column KEY_NAME names, so the field matches the record's key only
        // while both use that name.
        Index = GetInt("Index");
        TipGiftType = GetEnum<::TipGiftType>("TipGiftType");
        Desc = GetString("Desc");
    }
};
