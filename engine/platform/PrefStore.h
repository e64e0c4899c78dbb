#pragma once
// The key-value preference store: string keys holding a 32-bit int, a 32-bit float or a string.
//
// Reads and writes go to an in-memory map; changed keys are committed to an SQLite file in one
// transaction by Flush(), which Update() calls on its own before a change is a second old. So a
// setter costs a map write, and a crash loses at most the last second and never leaves a
// half-written file (WAL journal, synchronous=NORMAL).
//
// The file holds one table prefs(key, kind, value) with kind 0 int, 1 float, 2 string.
// Opening survives what a phone throws at a save:
//  - a file that is not SQLite, truncated, or fails its integrity check is renamed to
//    "<file>.corrupt-<unix seconds>" (never deleted), logged as an error, and replaced by the
//    backup when that is sound, else by a fresh store;
//  - a file that opens as SQLite but holds no prefs(key PRIMARY KEY, kind, value) table (zero
//    bytes, no tables, another shape) counts as damaged too: a new store is made beside and
//    renamed into place with its table, so an existing file without it was never just begun;
//  - a backup ("<file>.backup") is taken after every clean open, with SQLite's backup API, unless
//    the store holds fewer keys than the backup (logged; nothing deletes keys in play);
//  - a file locked by another program delays a commit by a moment, then the commit is logged
//    and tried again a second later;
//  - a folder or disk that cannot be written is logged once; the store keeps working in memory.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
public:
    enum class Kind : int { Int = 0, Float = 1, String = 2 };

    // Changes are on disk before they are this old (seconds of real time), given Update() every frame.
    static constexpr double FLUSH_DELAY = 1.0;

    PrefStore();
    ~PrefStore(); // flushes and closes
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Opens or creates the store file and loads every key. Returns true when the store is backed
    // by the file; false when it runs in memory only (already logged).
    bool Open(const std::filesystem::path& file);
    // Flushes and closes; the values stay readable in memory.
    void Close();
    bool IsPersistent() const { return m_db != nullptr; }
    const std::filesystem::path& FilePath() const { return m_path; }

    bool HasKey(std::string_view key) const;
    // The stored value, or the default when the key is absent or holds another kind.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    // The stored string without a copy; null when absent or of another kind.
    const std::string* FindString(std::string_view key) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteAll();

    // Commits every changed key in one transaction. True when nothing is left unsaved.
    bool Flush();
    // Call once per frame: flushes when the oldest unsaved change would be FLUSH_DELAY old by the
    // next frame. A failed flush is tried again a FLUSH_DELAY later.
    void Update();
    void Update(double nowSeconds);

    size_t KeyCount() const { return m_values.size(); }
    size_t DirtyCount() const { return m_dirty.size(); }
    // Transactions committed since Open.
    uint64_t CommitCount() const { return m_commits; }

    // Monotonic seconds used for the flush deadline; the steady clock unless replaced (tests).
    void SetClock(std::function<double()> clock) { m_clock = std::move(clock); }

    static std::filesystem::path BackupPath(const std::filesystem::path& file);

private:
    struct Entry {
        Kind kind = Kind::Int;
        bool dirty = false;
        int32_t intValue = 0;
        float floatValue = 0;
        std::string text;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    enum class OpenResult { Ok, Corrupt, Unavailable };

    const Entry* Find(std::string_view key) const;
    // The key's entry: `found` when the lookup found it, else a new one.
    Map::value_type& Slot(Map::iterator found, std::string_view key);
    void MarkDirty(Map::value_type& item);
    double Now() const;

    OpenResult TryOpen(std::string& reason);
    OpenResult LoadRows(Map& into, std::string& reason);
    void CloseDb();
    bool RestoreBackup();
    void TakeBackup();
    void ReportWriteFailure(const std::string& what);

    std::filesystem::path m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    Map m_values;
    std::vector<Map::value_type*> m_dirty;
    bool m_clearAll = false;  // DeleteAll waits for the next flush
    double m_dirtySince = -1; // when the oldest unsaved change was made; -1 when clean
    double m_lastUpdate = -1;
    bool m_writeFailureLogged = false;
    uint64_t m_commits = 0;
    std::function<double()> m_clock;
};

} // namespace engine
