/*
 * Turns one world row into typed fields, with the range of factories given by its two ends.
 */
#pragma once
// A world: a consecutive range of factories.
// Asset "refdata/world", key column "Index".

#include "config/RefKind.h"

#include <string>

class RefWorld : public RefKind<RefWorld> {
public:
    static constexpr std::string_view NAME = "RefWorld";
    static constexpr std::string_view ASSET = "world";
    static constexpr std::string_view KEY_NAME = "Index";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefWorld key:";

    int Index = 0;
    // Separate from Index, which is the key GetRef expects; do not pass a WorldID there.
    int WorldID = 0;
    std::string WorldName;
    int StartFactory = 0;
    int EndFactory = 0;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        Index = GetInt("Index");
        WorldID = GetInt("WorldID");
        // The world's name comes from the column "MapName".
        WorldName = GetString("MapName");
        StartFactory = GetInt("StartFactory");
        EndFactory = GetInt("EndFactory");
    }
};
