#pragma once
// Turns table texts into D2Tables and fills record dictionaries from them.
//
// Text format: lines split at line feeds (empty lines dropped before numbering, a carriage return
// before the line feed counts as part of the line end); line 1 is free text, the field line holds
// the tab-separated column names, every line from the content line on is a row whose first cell
// is its identity. Rows need two cells, or as many as the header has columns; missing trailing
// cells read as empty, cells beyond the header are ignored, every cell is trimmed.

#include "config/D2Table.h"
#include "config/RefBase.h"
#include "config/TextAsset.h"
#include "engine/core/Log.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

class D2TableMgr {
public:
    static constexpr int FIELD_LINE = 2;
    // Every row holds a cell per column, so the header's width bounds the work per line; the
    // widest shipped table has a few dozen.
    static constexpr size_t MAX_COLUMNS = 256;
    static constexpr int CONTENT_LINE = 3;

    // An empty table for a missing asset; otherwise LoadTableByText.
    static D2Table LoadTable(const TextAsset* textAsset, int fieldLine, int contentLine);
    static D2Table LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                   int contentLine);

    // Fills T::cacheMap from `table`, one record per row in order, and logs the count.
    template <class T> static bool LoadByTable(const D2Table& table, std::string_view assetName);
    // Builds the record of one row and stores it under its key (a later key replaces an earlier one).
    template <class T> static void LoadGenericLineBySelf(const D2Table& table, const D2Row& row, int line);
};

template <class T> void D2TableMgr::LoadGenericLineBySelf(const D2Table&, const D2Row& row, int line) {
    using Key = typename T::KeyType;
    auto record = std::make_unique<T>();
    const auto keyCell = row.Get(record->GetFirstKeyName());
    Key key{};
    if constexpr (std::is_same_v<Key, std::string>) {
        if (keyCell)
            key = std::string(*keyCell);
    } else {
        // A key that is missing or not a number files the record under 0.
        if (keyCell)
            key = RefBase::ParseValue<Key>(*keyCell).value_or(Key{});
    }
    record->LoadByLine(row, line);
    RefBase::ClearData();
    T::cacheMap.Set(std::move(key), std::move(record));
}

template <class T> bool D2TableMgr::LoadByTable(const D2Table& table, std::string_view assetName) {
    int line = CONTENT_LINE;
    for (size_t i = 0; i < table.Count(); ++i)
        LoadGenericLineBySelf<T>(table, table.RowAt(i), line++);
    engine::Log::Info("LoadTable:<" + std::string(assetName) +
                      "> end !!! cnt:" + std::to_string(T::cacheMap.Count()));
    return true;
}
