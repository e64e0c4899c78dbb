/*
 * Keeps typed values by key in memory and writes the changed ones to a SQLite file. Open loads the
 * whole table into m_values, and reads are then served from that map alone. Setters change the
 * map, list the item in m_dirty and start a timer; Update watches the timer, and Flush writes the
 * list in one transaction. A damaged file is moved aside and replaced by its backup or by a new
 * store. When no file can be used, m_db stays null and the values live in memory only.
 */
#include "engine/platform/PrefStore.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {
namespace {

// How long a commit waits for another program's lock on the file before it is put off.
constexpr int BUSY_TIMEOUT_MS = 250;
// The value column has no declared type, so SQLite keeps an integer, a float or a text as it was
// bound, and LoadRows can check the stored type against kind.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)";
constexpr const char* SELECT_ALL = "SELECT key, kind, value FROM prefs";
// Inserts a new key or overwrites an old one, so Flush need not know which it has. The kind is
// replaced with the value, since a key may change its type.
constexpr const char* UPSERT = "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// Bad rows are listed by key in the log, up to this many.
constexpr size_t MAX_LISTED_BAD_KEYS = 5;
// A damaged store is set aside, then the backup tried, then a fresh file; past that, give up.
constexpr int MAX_FRESH_STARTS = 3;

// The connection's text is the more precise one, but it must be read before the connection closes
// or makes another call. Without a connection the code's general text is used.
std::string Message(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// Whether a failure says the file's content is damaged, as opposed to the disk or folder refusing.
bool IsDamage(int rc) {
    // The low byte is the primary code: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff gives 11,
    // SQLITE_CORRUPT. The short read is compared whole, because the other I/O errors sharing its
    // primary code speak of the disk, not of the content.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || rc == SQLITE_IOERR_SHORT_READ;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a statement that yields one text row (pragmas); rc is the failure code, if any.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(stmt);
    // Only the first row is read. No row at all counts as success with an empty text, so callers
    // must check the text as well as the code.
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// The one shape of our table: key (the primary key), kind, value, nothing else. Empty when it fits.
std::string CheckShape(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr) != SQLITE_OK)
        return std::string("its table cannot be read: ") + sqlite3_errmsg(db);
    static constexpr const char* COLUMNS[] = {"key", "kind", "value"};
    std::string problem;
    int count = 0;
    while (problem.empty() && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const std::string column = name ? name : "";
        // Column 5 of table_info is the column's place in the primary key, 0 when it is not part
        // of it.
        const int pk = sqlite3_column_int(stmt, 5);
        // Tested first, because COLUMNS[count] would read past the array for a fourth column.
        if (count >= 3)
            problem = "its prefs table has a column more (" + column + ")";
        else if (column != COLUMNS[count])
            problem = "its prefs table has a column " + column + " where " + COLUMNS[count] + " belongs";
        else if ((pk != 0) != (count == 0))
            problem = "its prefs table is not keyed on key alone";
        ++count;
    }
    sqlite3_finalize(stmt);
    // Catches a table that ends early: with only key and kind, the loop finds no problem but count
    // is 2.
    if (problem.empty() && count != 3)
        problem = "its prefs table has " + std::to_string(count) + " columns, not 3";
    return problem;
}

// Rows in the prefs table of `db`, or -1 when it cannot be counted.
int64_t CountRows(sqlite3* db) {
    std::string text;
    if (QueryText(db, "SELECT count(*) FROM prefs", text) != SQLITE_OK || text.empty())
        return -1;
    return std::stoll(text);
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

// A new store is made beside and renamed into place with its table, so a file under the store's
// name always is a store: one without the table was emptied or replaced, never just begun.
int CreateFresh(const fs::path& file, std::string& reason) {
    const fs::path temp = WithSuffix(file, ".new");
    std::error_code ignored;
    // An earlier try that was cut off may have left these behind, and SQLite would take an old
    // journal for the new file's own.
    for (const char* part : {"", "-journal", "-wal", "-shm"})
        fs::remove(WithSuffix(temp, part), ignored);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string mode;
    if (rc == SQLITE_OK)
        rc = QueryText(db, "PRAGMA journal_mode=WAL", mode);
    if (rc == SQLITE_OK)
        rc = Exec(db, CREATE_TABLE);
    // Read now, while the connection that holds the text is still open.
    if (rc != SQLITE_OK)
        reason = Message(db, rc);
    // Closing the only connection folds the journal into the file, which then stands alone.
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK) {
        std::error_code error;
        fs::rename(temp, file, error);
        if (error) {
            reason = "cannot rename the new store into place: " + error.message();
            // A code that IsDamage does not accept, so TryOpen reports the store as unavailable
            // instead of setting files aside for a folder that refuses the rename.
            rc = SQLITE_CANTOPEN;
        }
    }
    if (rc != SQLITE_OK)
        for (const char* part : {"", "-journal", "-wal", "-shm"})
            fs::remove(WithSuffix(temp, part), ignored);
    return rc;
}

int64_t UnixSecondsNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Copies every page of `from` into `to` (SQLite's online backup), then leaves `to` in rollback
// journal mode so it stands alone as one file.
// Puts a written file's contents on the disk; false when the system could not.
bool SyncFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The descriptor is closed whether or not the sync worked, and both results must be good.
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

int CopyDatabase(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    // A failed init leaves its error on the destination connection, not on the source.
    if (!backup)
        return sqlite3_errcode(to);
    // -1 asks for all remaining pages in one step, so only SQLITE_DONE means a full copy.
    // SQLITE_OK would mean pages are left, and is turned into an error below.
    int rc = sqlite3_backup_step(backup, -1);
    // Called before the step's result is looked at, because the backup object must be released on
    // failure too.
    const int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    if (finish != SQLITE_OK)
        return finish;
    std::string mode;
    return QueryText(to, "PRAGMA journal_mode=DELETE", mode);
}

} // namespace

PrefStore::PrefStore() = default;

// Closing flushes first, so changes still waiting for their delay are tried once more.
PrefStore::~PrefStore() {
    Close();
}

fs::path PrefStore::BackupPath(const fs::path& file) {
    return WithSuffix(file, ".backup");
}

// The steady clock is not moved by changes to the system time. An injected clock must not give
// negative times, because a negative m_dirtySince means that nothing is waiting.
double PrefStore::Now() const {
    if (m_clock)
        return m_clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// ---- values ----

const PrefStore::Entry* PrefStore::Find(std::string_view key) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool PrefStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

// The kind must match exactly: a key stored as a float gives the default here, not a converted
// number. The other getters do the same.
int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Entry* e = Find(key);
    return e && e->kind == Kind::Int ? e->intValue : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* e = Find(key);
    return e && e->kind == Kind::Float ? e->floatValue : defaultValue;
}

// The pointer leads into the map's own entry, so it must not be kept across a change to that key,
// DeleteAll or Open.
const std::string* PrefStore::FindString(std::string_view key) const {
    const Entry* e = Find(key);
    return e && e->kind == Kind::String ? &e->text : nullptr;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* text = FindString(key);
    return text ? *text : std::string(defaultValue);
}

// Takes the result of the caller's lookup so that an existing key is not searched for twice. The
// iterator must come from a find for the same key, with no change to the map in between.
PrefStore::Map::value_type& PrefStore::Slot(Map::iterator found, std::string_view key) {
    return found != m_values.end() ? *found : *m_values.try_emplace(std::string(key)).first;
}

void PrefStore::MarkDirty(Map::value_type& item) {
    // The flag keeps an item from being listed twice: ten changes to one key before a flush make
    // one row write, with the last value.
    if (!item.second.dirty) {
        item.second.dirty = true;
        m_dirty.push_back(&item);
    }
    // The time of the first waiting change is kept, so a key that changes every frame cannot keep
    // pushing the flush back.
    if (m_dirtySince < 0)
        m_dirtySince = Now();
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    auto it = m_values.find(key);
    // An unchanged value costs no write. The kind is compared too, since an entry of another kind
    // may hold an equal number in its unused field.
    if (it != m_values.end() && it->second.kind == Kind::Int && it->second.intValue == value)
        return;
    auto& item = Slot(it, key);
    item.second.kind = Kind::Int;
    item.second.intValue = value;
    // A key that held a string before would otherwise keep that text in memory.
    item.second.text.clear();
    MarkDirty(item);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    auto it = m_values.find(key);
    // Compared bit for bit so that -0 and NaN are stored as given.
    if (it != m_values.end() && it->second.kind == Kind::Float &&
        std::memcmp(&it->second.floatValue, &value, sizeof value) == 0)
        return;
    auto& item = Slot(it, key);
    item.second.kind = Kind::Float;
    item.second.floatValue = value;
    item.second.text.clear();
    MarkDirty(item);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    auto it = m_values.find(key);
    if (it != m_values.end() && it->second.kind == Kind::String && it->second.text == value)
        return;
    auto& item = Slot(it, key);
    item.second.kind = Kind::String;
    item.second.text.assign(value);
    MarkDirty(item);
}

void PrefStore::DeleteAll() {
    m_values.clear();
    // The list holds pointers into m_values, so it must be emptied together with the map.
    m_dirty.clear();
    // The rows in the file stay until the next Flush deletes them in the same transaction that
    // writes whatever was set after this call.
    m_clearAll = true;
    if (m_dirtySince < 0)
        m_dirtySince = Now();
}

// ---- persistence ----

bool PrefStore::Flush() {
    if (m_dirty.empty() && !m_clearAll)
        return true;
    if (!m_db)
        return false; // in memory only; said so when opening
    // Takes the write lock at the start, so another program's lock is met here, after the busy
    // timeout, and not halfway through the rows.
    int rc = Exec(m_db, "BEGIN IMMEDIATE");
    // The delete must come before the upserts. DeleteAll emptied m_dirty, so what is listed now
    // was set later and has to survive.
    if (rc == SQLITE_OK && m_clearAll)
        rc = Exec(m_db, "DELETE FROM prefs");
    for (size_t i = 0; rc == SQLITE_OK && i < m_dirty.size(); ++i) {
        const auto& [key, entry] = *m_dirty[i];
        // SQLITE_STATIC makes SQLite use the map's own bytes without a copy, which holds because
        // the entry does not change before the step below. The explicit length keeps zero bytes
        // inside a key.
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_upsert, 2, static_cast<int>(entry.kind));
        switch (entry.kind) {
        case Kind::Int:
            sqlite3_bind_int(m_upsert, 3, entry.intValue);
            break;
        case Kind::Float:
            sqlite3_bind_double(m_upsert, 3, static_cast<double>(entry.floatValue));
            break;
        case Kind::String:
            sqlite3_bind_text(m_upsert, 3, entry.text.data(), static_cast<int>(entry.text.size()),
                              SQLITE_STATIC);
            break;
        }
        rc = sqlite3_step(m_upsert);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
        // The statement is shared by all rows, and it must be reset before the next row can be
        // bound, also after a failed step.
        sqlite3_reset(m_upsert);
    }
    // Drops the pointers to the map's strings, which may be gone by the next flush.
    sqlite3_clear_bindings(m_upsert);
    if (rc == SQLITE_OK)
        rc = Exec(m_db, "COMMIT");
    if (rc != SQLITE_OK) {
        std::string message = Message(m_db, rc);
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            message = "it is locked by another program (waited " + std::to_string(BUSY_TIMEOUT_MS) + " ms; " +
                      message + ")";
        // Autocommit is off only inside a transaction. It is still on when BEGIN failed, and
        // SQLite has turned it back on if it rolled back by itself; a ROLLBACK would then be an
        // error.
        if (!sqlite3_get_autocommit(m_db))
            Exec(m_db, "ROLLBACK");
        // The dirty flags, the list and m_clearAll stay as they were, so the next try writes the
        // same changes again with any newer ones.
        ReportWriteFailure(message);
        return false;
    }
    // Cleared only after the commit went through. From here a new change to the item lists it
    // again.
    for (auto* item : m_dirty)
        item->second.dirty = false;
    m_dirty.clear();
    m_clearAll = false;
    m_dirtySince = -1;
    ++m_commits;
    if (m_writeFailureLogged) {
        m_writeFailureLogged = false;
        Log::Info("save store: writing to " + m_path.string() + " works again");
    }
    return true;
}

// Logs the first failure of a series only. Flush clears the flag on the next commit and reports
// that writing works again.
void PrefStore::ReportWriteFailure(const std::string& what) {
    if (m_writeFailureLogged)
        return;
    m_writeFailureLogged = true;
    Log::Error("save store: cannot write " + m_path.string() + ": " + what +
               "; the game goes on with the values in memory and tries again");
}

void PrefStore::Update() {
    Update(Now());
}

// The length of the last frame stands for the next one: at 0.1 s a frame, the flush can come up to
// 0.1 s before the delay is over. The first call has no earlier time and counts a frame of 0. A
// failed flush restarts the wait from now, so a blocked file is tried once per delay, not every
// frame.
void PrefStore::Update(double nowSeconds) {
    const double frame = m_lastUpdate >= 0 ? nowSeconds - m_lastUpdate : 0;
    m_lastUpdate = nowSeconds;
    if (m_dirtySince < 0)
        return;
    // Flush on the last frame before the deadline rather than the first one after it.
    if (nowSeconds - m_dirtySince + frame >= FLUSH_DELAY && !Flush())
        m_dirtySince = nowSeconds;
}

// The statement is finalized before its connection closes. Both pointers become null, so a second
// call does nothing and Flush sees that there is no store.
void PrefStore::CloseDb() {
    if (m_upsert)
        sqlite3_finalize(m_upsert);
    m_upsert = nullptr;
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void PrefStore::Close() {
    Flush();
    CloseDb();
}

// Returns true only when changes can be saved. After false the object still works in memory, and
// it may even hold the values of a read-only file.
bool PrefStore::Open(const fs::path& file) {
    // SQLite counts every allocation it makes under a lock unless told otherwise before its first
    // use; nothing here reads those counts. Refused (harmlessly) once SQLite is running.
    static const bool quietMemory = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)quietMemory;
    // Must come before m_path and the maps are reset, because it flushes the waiting changes of
    // the store that was open until now.
    Close();
    m_path = file;
    m_values.clear();
    m_dirty.clear();
    m_clearAll = false;
    m_dirtySince = -1;
    m_lastUpdate = -1;
    m_writeFailureLogged = false;
    m_commits = 0;

    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Corrupt) {
        // Attempt 0 sets the file aside and tries the backup; attempts 1 and 2 set aside what
        // failed again and start fresh. If that fails too, attempt 3 gives up.
        for (int attempt = 0; result == OpenResult::Corrupt; ++attempt) {
            if (attempt == MAX_FRESH_STARTS) {
                Log::Error("save store: " + m_path.string() + " keeps failing (" + reason +
                           "); the game goes on in memory only and will not save");
                CloseDb();
                return false;
            }
            const fs::path aside = [&] {
                // Two damaged files in the same second get different names: the first ends in
                // .corrupt-1000 if the clock reads 1000, the next in .corrupt-1000-2, then -3. A
                // leftover -wal file also counts as taken, so it is not overwritten.
                const fs::path name = WithSuffix(m_path, ".corrupt-" + std::to_string(UnixSecondsNow()));
                fs::path candidate = name;
                for (int n = 2; fs::exists(candidate) || fs::exists(WithSuffix(candidate, "-wal")); ++n)
                    candidate = WithSuffix(WithSuffix(name, "-"), std::to_string(n));
                return candidate;
            }();
            std::error_code error;
            // TryOpen has closed the connection before it reports damage, so no handle of ours is
            // on the file when it moves.
            fs::rename(m_path, aside, error);
            if (error) {
                Log::Error("save store: " + m_path.string() + " is damaged (" + reason +
                           ") and cannot be moved aside (" + error.message() +
                           "); the game goes on in memory only and will not save");
                return false;
            }
            // The journal and index belong to the damaged file; keep them beside it.
            for (const char* part : {"-wal", "-shm"}) {
                std::error_code ignored;
                if (fs::exists(WithSuffix(m_path, part), ignored))
                    fs::rename(WithSuffix(m_path, part), WithSuffix(aside, part), ignored);
            }
            // Only the first attempt may use the backup: if the restored copy is refused as well,
            // restoring it again would fail the same way. Without a restored file, TryOpen finds
            // nothing under the name and creates a new store.
            const bool restored = attempt == 0 && RestoreBackup();
            Log::Error("save store: " + m_path.string() + " is damaged (" + reason + "); kept as " +
                       aside.filename().string() + ", starting " + (restored ? "from the backup" : "fresh"));
            result = TryOpen(reason);
        }
    }
    if (result == OpenResult::Unavailable) {
        CloseDb();
        Log::Error("save store: cannot open " + m_path.string() + " (" + reason +
                   "); the game goes on in memory only and will not save");
        return false;
    }
    Log::Info("save store: " + m_path.string() + " opened with " + std::to_string(m_values.size()) + " keys");
    // Comes after the checks and the load, so a store that was refused never replaces the backup.
    TakeBackup();
    return true;
}

// Opens the file, checks it, prepares it for writing and loads its rows. Corrupt asks Open to set
// the file aside; Unavailable leaves it where it is. Both close the connection first, and m_values
// is replaced only once the rows have been read in full.
PrefStore::OpenResult PrefStore::TryOpen(std::string& reason) {
    CloseDb();
    // A file that is there but holds no table of ours is no new game: it is a store that was
    // emptied or replaced, and the backup must not be traded for it.
    std::error_code existsError;
    const bool existed = fs::exists(m_path, existsError);
    auto fail = [&](int rc) {
        // The message belongs to the connection, so it is copied before CloseDb.
        reason = Message(m_db, rc);
        CloseDb();
        return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    };
    int rc = SQLITE_OK;
    if (!existed && (rc = CreateFresh(m_path, reason)) != SQLITE_OK)
        return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    // Needed for IsDamage, which can tell a short read from other I/O errors only by the extended
    // code.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BUSY_TIMEOUT_MS);

    // Check before changing anything, so a file that is not ours is set aside as it was found.
    std::string text;
    if ((rc = QueryText(m_db, "PRAGMA integrity_check", text)) != SQLITE_OK)
        return fail(rc);
    // A sound file gives the single row "ok"; otherwise the first row describes a problem and
    // becomes the reason.
    if (text != "ok") {
        reason = "integrity check: " + text;
        CloseDb();
        return OpenResult::Corrupt;
    }
    std::string objects;
    if ((rc = QueryText(m_db, "SELECT group_concat(name) FROM sqlite_master", objects)) != SQLITE_OK)
        return fail(rc);
    std::string hasTable;
    if ((rc = QueryText(m_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                        hasTable)) != SQLITE_OK)
        return fail(rc);
    if (hasTable != "1" && !objects.empty()) {
        reason = "not a preference store: it holds " + objects;
        CloseDb();
        return OpenResult::Corrupt;
    }
    if (hasTable != "1") {
        reason = "not a preference store: it holds no prefs table";
        CloseDb();
        return OpenResult::Corrupt;
    }
    if (hasTable == "1") {
        if (std::string shape = CheckShape(m_db); !shape.empty()) {
            reason = "not a preference store: " + shape;
            CloseDb();
            return OpenResult::Corrupt;
        }
        // Compiling the query without running it shows whether the table can be read as LoadRows
        // will read it.
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(m_db, SELECT_ALL, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) {
            reason = "not a preference store: " + Message(m_db, rc);
            CloseDb();
            // A plain SQLITE_ERROR means the query does not fit the table, so the file is treated
            // like a damaged one. Other codes, such as a lock, leave it in place.
            return IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::Corrupt
                                                               : OpenResult::Unavailable;
        }
    }

    // SQLite may open a write-protected file read-only even when asked for writing, so the open
    // above succeeds and the mode has to be asked for.
    const bool readOnly = sqlite3_db_readonly(m_db, "main") == 1;
    if (readOnly && hasTable != "1") {
        reason = "the file is read-only";
        CloseDb();
        return OpenResult::Unavailable;
    }
    if (!readOnly) {
        if ((rc = QueryText(m_db, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK)
            return fail(rc);
        // With the write-ahead log this skips the sync on each commit: a power cut may lose the
        // last commits but does not damage the file.
        if ((rc = Exec(m_db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
            return fail(rc);
        if ((rc = Exec(m_db, CREATE_TABLE)) != SQLITE_OK)
            return fail(rc);
    }

    Map loaded;
    const OpenResult rows = LoadRows(loaded, reason);
    if (rows != OpenResult::Ok) {
        CloseDb();
        return rows;
    }
    if (readOnly) {
        // What is there can be played; nothing new can be kept.
        m_values = std::move(loaded);
        reason = "the file is read-only; " + std::to_string(m_values.size()) + " keys were read";
        // With m_db null, Flush returns false while changes wait, yet the getters go on serving
        // the rows just read.
        CloseDb();
        return OpenResult::Unavailable;
    }
    // Compiled once and reused by Flush for each row until CloseDb.
    if ((rc = sqlite3_prepare_v2(m_db, UPSERT, -1, &m_upsert, nullptr)) != SQLITE_OK)
        return fail(rc);
    m_values = std::move(loaded);
    return OpenResult::Ok;
}

// Fills the given map instead of m_values, so an error halfway through the table leaves the
// current values alone.
PrefStore::OpenResult PrefStore::LoadRows(Map& into, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, SELECT_ALL, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        reason = Message(m_db, rc);
        return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    std::vector<std::string> badKeys;
    size_t badCount = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The byte count is asked for after the text, since fetching the text may convert the
        // value and change its length. It also keeps zero bytes inside the key.
        const std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const int kindType = sqlite3_column_type(stmt, 1);
        const int64_t kind = sqlite3_column_int64(stmt, 1);
        // The types are read before the values, because SQLite does not define a column's type
        // after a conversion.
        const int valueType = sqlite3_column_type(stmt, 2);
        Entry entry;
        bool good = kindType == SQLITE_INTEGER && keyText != nullptr;
        if (good && kind == static_cast<int>(Kind::Int) && valueType == SQLITE_INTEGER) {
            const int64_t v = sqlite3_column_int64(stmt, 2);
            // The column can hold 64 bits: 3000000000 is a valid SQLite integer but exceeds the
            // 32-bit maximum of 2147483647, so the row is bad.
            good = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
            entry.kind = Kind::Int;
            entry.intValue = static_cast<int32_t>(v);
        } else if (good && kind == static_cast<int>(Kind::Float) &&
                   (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            entry.kind = Kind::Float;
            entry.floatValue = static_cast<float>(sqlite3_column_double(stmt, 2));
        } else if (good && kind == static_cast<int>(Kind::String) && valueType == SQLITE_TEXT) {
            entry.kind = Kind::String;
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            entry.text.assign(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
        } else {
            good = false;
        }
        // A bad row is left out of the map, so its key reads as missing. The row stays in the file
        // until the key is set again or DeleteAll is flushed.
        if (!good) {
            if (++badCount <= MAX_LISTED_BAD_KEYS)
                badKeys.push_back(key);
            continue;
        }
        into.insert_or_assign(key, std::move(entry));
    }
    const int stepRc = rc;
    sqlite3_finalize(stmt);
    // The loop also ends on an error, and the rows read so far are then not to be taken for the
    // whole store.
    if (stepRc != SQLITE_DONE) {
        reason = Message(m_db, stepRc);
        return IsDamage(stepRc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    if (badCount > 0) {
        std::string list;
        for (const std::string& key : badKeys)
            list += (list.empty() ? "\"" : ", \"") + key + "\"";
        // With seven bad rows, five keys are listed, followed by the dots.
        if (badCount > badKeys.size())
            list += ", ...";
        Log::Error("save store: " + std::to_string(badCount) +
                   " stored values of the wrong kind or out of range (" + list + ") read as their defaults");
    }
    return OpenResult::Ok;
}

bool PrefStore::RestoreBackup() {
    const fs::path backupPath = BackupPath(m_path);
    std::error_code error;
    if (!fs::is_regular_file(backupPath, error))
        return false;
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    bool ok = false;
    std::string check;
    // The backup is opened read-only and checked before m_path is created, so a bad backup leaves
    // no new file there.
    if (sqlite3_open_v2(backupPath.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        QueryText(from, "PRAGMA integrity_check", check) == SQLITE_OK && check == "ok" &&
        sqlite3_open_v2(m_path.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK)
        ok = CopyDatabase(from, to) == SQLITE_OK;
    // Both are closed on every path, since a failed open can still leave a handle; closing null
    // does nothing.
    sqlite3_close_v2(from);
    sqlite3_close_v2(to);
    if (!ok) {
        Log::Error("save store: the backup " + backupPath.filename().string() + " is not usable either");
        std::error_code ignored;
        fs::remove(m_path, ignored); // only the half-made copy, never the store
    }
    return ok;
}

// Open calls this before new changes are made. A failure is only logged, because the store itself
// works without a fresh backup.
void PrefStore::TakeBackup() {
    if (!m_db)
        return;
    const fs::path backupPath = BackupPath(m_path);
    const fs::path temp = WithSuffix(backupPath, "-tmp");
    std::error_code ignored;
    // Nothing deletes keys in play, so a store with fewer rows than its backup lost some: keep
    // the fuller copy until the store has caught up.
    if (fs::is_regular_file(backupPath, ignored)) {
        sqlite3* old = nullptr;
        int64_t backupRows = -1;
        if (sqlite3_open_v2(backupPath.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            backupRows = CountRows(old);
        sqlite3_close_v2(old);
        const int64_t rows = CountRows(m_db);
        // A backup with 120 rows is kept when the store has 80. With equal counts it is replaced,
        // as it is when it is empty or cannot be counted (-1).
        if (backupRows > 0 && rows >= 0 && rows < backupRows) {
            Log::Warning("save store: the backup " + backupPath.filename().string() + " is kept: it holds " +
                         std::to_string(backupRows) + " keys and the store fewer keys (" +
                         std::to_string(rows) + ")");
            return;
        }
    }
    for (const char* part : {"", "-journal", "-wal", "-shm"})
        fs::remove(WithSuffix(temp, part), ignored);
    // Written beside and renamed over, so a crash mid-copy leaves the old backup whole. The copy
    // is written without SQLite's own syncs (a dozen for one small file) and synced once, whole,
    // before the rename puts it in place.
    sqlite3* to = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string unused;
    if (rc == SQLITE_OK)
        rc = QueryText(to, "PRAGMA synchronous=OFF", unused);
    if (rc == SQLITE_OK)
        rc = CopyDatabase(m_db, to);
    // Taken before the close, which ends the connection that holds the text.
    std::string message = Message(to, rc);
    sqlite3_close_v2(to);
    if (rc == SQLITE_OK && !SyncFile(temp)) {
        // Stands for the failed sync, so that the rename is skipped and the warning below is
        // logged.
        rc = SQLITE_IOERR_FSYNC;
        message = "the copy could not be synced to the disk: " + std::string(std::strerror(errno));
    }
    std::error_code error;
    if (rc == SQLITE_OK)
        fs::rename(temp, backupPath, error);
    if (rc != SQLITE_OK || error) {
        Log::Warning("save store: could not refresh the backup " + backupPath.filename().string() + ": " +
                     (error ? error.message() : message));
        // The old backup is untouched here, because only a successful rename replaces it.
        fs::remove(temp, ignored);
    }
}

} // namespace engine
