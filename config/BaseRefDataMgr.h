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
#include <vector>

// One table of the load list: the record kind, its asset, how its records are filled and how many
// there are. A required table is one no factory can be played without.
struct RefTableLoad {
    std::string_view kind;
    std::string_view asset;
    bool (*fill)(const D2Table& table, std::string_view assetName);
    size_t (*count)();
    void (*clear)(); // empties the kind's records
    bool required = true;
};

template <class Kind> constexpr RefTableLoad RefTableLoadOf(bool required = true) {
    return {Kind::NAME,
            Kind::ASSET,
            &D2TableMgr::LoadByTable<Kind>,
            [] { return Kind::cacheMap.Count(); },
            [] { Kind::cacheMap.Clear(); },
            required};
}

// A table that loaded no records, and why.
struct RefTableProblem {
    std::string asset;
    std::string reason;
    bool required = false;
};

// Why a table text gave no records: missing, empty, binary or without rows.
std::string RefTableEmptyReason(const TextAsset* asset);
// The file a table is read from, as a player would look for it.
std::string RefTablePath(std::string_view asset);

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

    // Tables whose last load gave no records, in load order.
    static const std::vector<RefTableProblem>& Problems() { return problems; }
    // The first required table that loaded nothing, or null when the game can be played.
    static const RefTableProblem* MissingRequired() {
        for (const RefTableProblem& problem : problems)
            if (problem.required)
                return &problem;
        return nullptr;
    }

protected:
    // A whole load starts with a clean record.
    static void ClearProblems() { problems.clear(); }

private:
    static void Load(const RefTableLoad& table) {
        LocalAssetMgr::Instance().Load_RefData(table.asset, [&table](const TextAsset* asset) {
            const D2Table parsed =
                D2TableMgr::LoadTable(asset, D2TableMgr::FIELD_LINE, D2TableMgr::CONTENT_LINE);
            table.fill(parsed, table.asset);
            if (table.count() == 0)
                Report(table, RefTableEmptyReason(asset));
            else // a table loaded again with records is no problem any more
                std::erase_if(problems, [&table](const RefTableProblem& p) { return p.asset == table.asset; });
            --pendings;
        });
    }

    static void Report(const RefTableLoad& table, const std::string& reason) {
        problems.push_back({std::string(table.asset), reason, table.required});
        const std::string what = "table " + RefTablePath(table.asset) + " " + reason;
        if (table.required)
            engine::Log::Error(what + "; the game cannot be played without it");
        else
            engine::Log::Warning(what + "; the game goes on without it");
    }

    static inline std::vector<RefTableProblem> problems;
};
