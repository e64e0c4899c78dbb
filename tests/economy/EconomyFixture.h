#pragma once
// A fresh economy for one test: a temporary save folder, the shipped tables (or a copy with some
// tables replaced), a virtual wall clock that the frames advance, and the managers initialised in
// boot order. Also a recorder for bus messages.

#include "config/RefDataMgr.h"
#include "config/RefFloor.h"
#include "core/Send.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/OfflineMgr.h"
#include "economy/ResetWorldMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/time/WallClock.h"
#include "save/LocalSave.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace economy_test {

// 2026-12-01 00:00:00 UTC.
constexpr int64_t START_SECONDS = 1796083200;

// Every message of the kinds asked for, with a copy of its arguments.
class BusRecorder {
public:
    struct Entry {
        SendType type;
        std::vector<MsgValue> args;
    };

    explicit BusRecorder(std::initializer_list<SendType> types) : m_types(types) {
        for (SendType type : m_types)
            Send::RegisterMsg(type, Handler(type));
    }
    ~BusRecorder() {
        for (SendType type : m_types)
            Send::UnregisterMsg(type, Handler(type));
    }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    const std::vector<Entry>& Entries() const { return m_entries; }
    int Count(SendType type) const {
        int n = 0;
        for (const Entry& e : m_entries)
            n += e.type == type;
        return n;
    }
    // The latest message of the kind; a test failure and an empty entry when there was none.
    const Entry& Last(SendType type) const {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
            if (it->type == type)
                return *it;
        ADD_FAILURE() << "no message of kind " << static_cast<int>(type);
        static const Entry none{type, {MsgValue(0), MsgValue(0), MsgValue(0)}};
        return none;
    }
    std::vector<SendType> Kinds() const {
        std::vector<SendType> kinds;
        for (const Entry& e : m_entries)
            kinds.push_back(e.type);
        return kinds;
    }
    void Clear() { m_entries.clear(); }

private:
    // The bus hands a handler no kind, so each kind gets a handler of its own.
    template <int Kind> void On(MsgArgs args) {
        m_entries.push_back({static_cast<SendType>(Kind), std::vector<MsgValue>(args.begin(), args.end())});
    }
    template <int... I> BroadcastCallBack HandlerOf(SendType type, std::integer_sequence<int, I...>) {
        using Make = BroadcastCallBack (*)(BusRecorder*);
        static constexpr Make MAKERS[] = {[](BusRecorder* self) {
            return BroadcastCallBack::Of<&BusRecorder::On<I + SEND_TYPE_MIN>>(self);
        }...};
        return MAKERS[static_cast<int>(type) - SEND_TYPE_MIN](this);
    }
    BroadcastCallBack Handler(SendType type) {
        return HandlerOf(type, std::make_integer_sequence<int, SEND_TYPE_MAX - SEND_TYPE_MIN + 1>{});
    }

    std::vector<SendType> m_types;
    std::vector<Entry> m_entries;
};

class EconomyTest : public ::testing::Test {
protected:
    EconomyTest();
    ~EconomyTest() override;

    // Replaces shipped tables by name ("floor", "product", ...) before loading.
    void UseTable(const std::string& asset, const std::string& text) { m_overrides[asset] = text; }
    // Tables, then the managers in boot order (wallet, CEOs, research, boosts, offline, factories).
    void Boot();
    void LoadTables();
    // The tables in place for a boot that loads them itself.
    void PrepareAssets();
    void InitManagers();

    // Frames of `dt` seconds until `seconds` of game time have passed, with the factory manager
    // updated each frame as in play.
    void Play(double seconds, double dt = 0.25);
    void Frame(double dt);

    engine::VirtualWallClock& Clock() { return *m_clock; }
    int64_t Now() const;

    FactoryMgr& Factories() { return FactoryMgr::Instance(); }
    CurrencyMgr& Wallet() { return CurrencyMgr::Instance(); }
    FactoryInfo& Factory(int id);
    FloorInfo& Floor(int factoryID, int floorNumber);

    testing_support::TempDir saveDir;
    testing_support::TempDir assetsDir;
    std::unique_ptr<engine::Engine> engine;

private:
    std::map<std::string, std::string> m_overrides;
    engine::VirtualWallClock* m_clock = nullptr;
};

} // namespace economy_test
