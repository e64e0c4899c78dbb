/*
 * Maps a level to its speed: LoadByLine fills both from one row, and GetRef takes the level itself
 * as the key.
 */
#pragma once
// Machine speed per floor level.
// Asset "refdata/product", key column "Lv".

#include "config/RefKind.h"

#include <string>

class RefProduct : public RefKind<RefProduct> {
public:
    static constexpr std::string_view NAME = "RefProduct";
    static constexpr std::string_view ASSET = "product";
    static constexpr std::string_view KEY_NAME = "Lv";
    // GetRef appends the id, so a missing level 7 logs "error RefProduct key:7".
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefProduct key:";

    int Lv = 0;
    float Speed = 0.0f;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        Lv = GetInt("Lv");
        Speed = GetFloat("Speed");
    }
};
