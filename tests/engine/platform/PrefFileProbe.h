/*
 * Lets a test read, check or alter a store's database from outside the store. The constructor
 * opens one connection, each query prepares, steps and finalizes its own statement on it, and the
 * destructor closes it. SQLite failures come back as marker text, an empty result or false, not as
 * exceptions.
 */
#pragma once
// Looks into a preference store file with a plain SQLite connection of its own, the way a second
// process (or the sqlite3 command line) would see it.

#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace testing_support {

struct PrefRow {
    int kind = -1;
    std::string type; // SQLite's typeof(value)
    std::string value;
};

class PrefFileProbe {
public:
    explicit PrefFileProbe(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            // A failed open can still leave a handle that must be closed; null then marks the
            // probe as not open for the other methods.
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~PrefFileProbe() { sqlite3_close(m_db); }
    PrefFileProbe(const PrefFileProbe&) = delete;
    PrefFileProbe& operator=(const PrefFileProbe&) = delete;

    bool IsOpen() const { return m_db != nullptr; }

    // The first column of the first row, or "<error: ...>".
    std::string Text(const std::string& sql) {
        if (!m_db)
            return "<error: not open>";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return std::string("<error: ") + sqlite3_errmsg(m_db) + ">";
        std::string out;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            // The text belongs to the statement, so it is copied before the finalize. No row at
            // all leaves `out` empty, unlike a NULL.
            out = text ? reinterpret_cast<const char*>(text) : "<null>";
        } else if (rc != SQLITE_DONE) {
            out = std::string("<error: ") + sqlite3_errmsg(m_db) + ">";
        }
        sqlite3_finalize(stmt);
        return out;
    }

    std::string IntegrityCheck() { return Text("PRAGMA integrity_check"); }
    // The leading zero keeps stoll from throwing on an error text, which then reads as 0, while
    // "042" still reads as 42.
    long long Count() { return std::stoll("0" + Text("SELECT count(*) FROM prefs")); }

    std::optional<PrefRow> Row(std::string_view key) {
        if (!m_db)
            return std::nullopt;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT kind, typeof(value), value FROM prefs WHERE key = ?1", -1, &stmt,
                               nullptr) != SQLITE_OK)
            return std::nullopt;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<PrefRow> row;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            row.emplace();
            row->kind = sqlite3_column_int(stmt, 0);
            row->type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            const auto* value = sqlite3_column_text(stmt, 2);
            // The length is asked for after the text conversion, so it counts the text's bytes and
            // keeps embedded zeros.
            row->value.assign(value ? reinterpret_cast<const char*>(value) : "",
                              static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
        }
        sqlite3_finalize(stmt);
        return row;
    }

    // Several statements can run in one call, and a transaction left open lasts until a later
    // COMMIT or the close.
    bool Exec(const std::string& sql) {
        return m_db && sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* m_db = nullptr;
};

} // namespace testing_support
