#pragma once
// Builds the floors of every factory (each factory reuses the rows of factory 1).
// Asset "refdata/floor", key column "FloorID".

#include "config/RefKind.h"

#include <string>

class RefFloor : public RefKind<RefFloor> {
public:
    static constexpr std::string_view NAME = "RefFloor";
    static constexpr std::string_view ASSET = "floor";
    static constexpr std::string_view KEY_NAME = "FloorID";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefFloor key:";

    int FloorID = 0;
    int Factory = 0;
    int GrindRate = 0;
    float UnlockTime = 0.0f; // whole minutes in the cell
    ::FactoryType FactoryType{};
    std::string MachineName;
    std::string Desc;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        FloorID = GetInt("FloorID");
        Factory = GetInt("Factory");
        GrindRate = GetInt("GrindRate");
        UnlockTime = static_cast<float>(GetInt("UnlockTime"));
        FactoryType = GetEnum<::FactoryType>("FactoryType");
        MachineName = GetString("MachineName");
        Desc = GetString("Desc");
    }
};
