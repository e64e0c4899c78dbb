#pragma once
// Suffixes of large amounts: key 0 is thousands, 1 millions, and so on.
// Asset "refdata/units", key column "UnitsID".

#include "config/RefKind.h"

#include <string>

class RefUnits : public RefKind<RefUnits> {
public:
    static constexpr std::string_view NAME = "RefUnits";
    static constexpr std::string_view ASSET = "units";
    static constexpr std::string_view KEY_NAME = "UnitsID";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefUnits key:";

    int UnitsID = 0;
    std::string Part;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        UnitsID = GetInt("UnitsID");
        Part = GetString("Part");
    }
};
