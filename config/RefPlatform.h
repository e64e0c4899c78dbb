/*
 * Describes one platform row and how its columns fill the fields. While cacheMap is empty, GetRef
 * logs the lookup error and returns nullptr for every id, so callers must handle null.
 */
#pragma once
// Control-room machines; not loaded at boot, so it stays empty.
// Asset "refdata/platform", key column "Index".

#include "config/RefKind.h"

#include <string>

class RefPlatform : public RefKind<RefPlatform> {
public:
    static constexpr std::string_view NAME = "RefPlatform";
    static constexpr std::string_view ASSET = "platform";
    static constexpr std::string_view KEY_NAME = "Index";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefPlatform key:";

    int Index = 0;
    ::CtrlRoomType CollectDataType{};
    int DefaultLv = 0;
    int MaxLv = 0;
    std::string IconStr;
    std::string Desc;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        Index = GetInt("Index");
        // The column is named after the enum type, not after the field it fills.
        CollectDataType = GetEnum<::CtrlRoomType>("CtrlRoomType");
        DefaultLv = GetInt("DefaultLv");
        MaxLv = GetInt("MaxLv");
        IconStr = GetString("IconStr");
        Desc = GetString("Desc");
    }
};
