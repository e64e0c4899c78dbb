#pragma once
// Drives the loading of tables into their record dictionaries. Each load fetches the text,
// parses it, fills the records and then waits (one frame at a time) until every load that was
// started has finished; asset loads are synchronous, so in practice it finishes inside its start.

#include "config/D2TableMgr.h"
#include "config/RefBase.h"
#include "core/LocalAssetMgr.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"

#include <optional>
#include <string>
#include <string_view>

// One table of the load list: the record kind, its asset and how its records are filled.
struct RefTableLoad {
    std::string_view kind;
    std::string_view asset;
    bool (*fill)(const D2Table& table, std::string_view assetName);
    void (*clear)(); // empties the kind's records
};

template <class Kind> constexpr RefTableLoad RefTableLoadOf() {
    return {Kind::NAME, Kind::ASSET, &D2TableMgr::LoadByTable<Kind>, [] { Kind::cacheMap.Clear(); }};
}

template <class T> class BaseRefDataMgr : public Singleton<T> {
public:
    // Table loads started and not yet finished, over all tables.
    static inline int pendings = 0;

    static engine::Routine Co_LoadGeneric(RefTableLoad table) {
        ++pendings;
        Load(table);
        while (pendings > 0)
            co_await engine::NextFrame{};
    }

    // The same load without waiting.
    static void LoadGeneric(RefTableLoad table) {
        engine::Log::Info("LoadTable:<" + std::string(table.asset) + "> start ...");
        ++pendings;
        Load(table);
    }

    template <class V> static std::optional<V> ParseValue(std::string_view value) {
        return RefBase::ParseValue<V>(value);
    }

private:
    static void Load(const RefTableLoad& table) {
        LocalAssetMgr::Instance().Load_RefData(table.asset, [&table](const TextAsset* asset) {
            const D2Table parsed =
                D2TableMgr::LoadTable(asset, D2TableMgr::FIELD_LINE, D2TableMgr::CONTENT_LINE);
            table.fill(parsed, table.asset);
            --pendings;
        });
    }
};
