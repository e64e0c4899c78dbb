/*
 * Turns one shop row into typed fields, found through the inherited GetRef by ItemId; a missing id
 * gives nullptr and a logged error.
 */
#pragma once
// One shop offer.
// Asset "refdata/shop", key column "ItemId".

#include "config/RefKind.h"

#include <string>

class RefShop : public RefKind<RefShop> {
public:
    static constexpr std::string_view NAME = "RefShop";
    static constexpr std::string_view ASSET = "shop";
    static constexpr std::string_view KEY_NAME = "ItemId";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefShop key:";

    int ItemId = 0;
    ::UnLockType UnLockType{};
    ::ItemType ItemType{};
    // Param and Value are kept as plain integers; nothing here ties their meaning to UnLockType or
    // ItemType.
    int Param = 0;
    int Value = 0;
    std::string Desc;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        ItemId = GetInt("ItemId");
        UnLockType = GetEnum<::UnLockType>("UnLockType");
        ItemType = GetEnum<::ItemType>("ItemType");
        Param = GetInt("Param");
        Value = GetInt("Value");
        Desc = GetString("Desc");
    }
};
