/*
 * Turns one map row into typed fields; GetRef, inherited from RefKind, finds a record by its
 * Index.
 */
#pragma once
// The scene map of one factory.
// Asset "refdata/map", key column "Index".

#include "config/RefKind.h"

#include <string>

class RefMap : public RefKind<RefMap> {
public:
    static constexpr std::string_view NAME = "RefMap";
    static constexpr std::string_view ASSET = "map";
    static constexpr std::string_view KEY_NAME = "Index";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefMap key:";

    int Index = 0;
    std::string MapName;
    bool ShowZoo = false;
    ::FactoryType FactoryType{};

    void LoadByLine(const D2Row& row, int _line) override {
        // The row is passed only to this base call, while the getters below take just a column
        // name, so it stays first.
        RefBase::LoadByLine(row, _line);
        Index = GetInt("Index");
        MapName = GetString("MapName");
        ShowZoo = GetBool("ShowZoo");
        FactoryType = GetEnum<::FactoryType>("FactoryType");
    }
};
