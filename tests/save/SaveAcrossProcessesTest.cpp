// What one run of the game saves, the next run reads: two processes over one save folder, and the
// real game started headless on an empty folder.

#include "save/LocalSave.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefFileProbe.h"
#include "engine/platform/PrefStore.h"
#include "save/SaveFormat.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::PrefFileProbe;
using testing_support::TempDir;

namespace {

// An afternoon hour with single-digit minutes and seconds: 18:05:09 must become 6:05:09 PM in the
// file, which tests both the 12-hour form and the padding.
const CivilTime LAST_DATE{2026, 12, 17, 18, 5, 9};

// Runs `body` in a child that ends with exit() (so the game's exit path runs) and returns its code.
template <class Body> int RunInChild(const fs::path& saveDir, Body body) {
    // Output still buffered at the fork would exist in both processes and be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Log level and save folder are set on the child's side of the fork, so the parent keeps
        // its own settings.
        engine::Log::SetLevel(engine::LogLevel::Off);
        engine::Paths::SetSaveDir(saveDir);
        // Ends the child here, so it never returns into the test runner. Only the low 8 bits of
        // the code reach the parent, so a body should return small numbers.
        std::exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal end gives the child's own code. A death by signal gives 128 plus the signal number,
    // so a crash is not taken for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Three readers in turn: one process writes, a second reads through the game's own functions, and
// the sqlite3 tool reads the raw rows. The last would notice a format error that writing and
// reading share.
TEST(SaveAcrossProcessesTest, WhatOneProcessWritesTheNextReadsBack) {
    TempDir dir;
    const int wrote = RunInChild(dir.Path(), [] {
        // 1234.5 must be stored as 1235. Rounding a half to the even neighbour would give 1234, so
        // this value tells the two rules apart.
        LocalSave::SetString("Gold", SaveFormat::FormatWhole(1234.5));
        // Beyond the range of a 64-bit integer, so it must be written out as digits: 1 followed by
        // 20 zeros.
        LocalSave::SetString("Diamond", SaveFormat::FormatWhole(1e20));
        LocalSave::SetInt("CURRENT_FACTORY_ID_KEY", 2);
        LocalSave::SetInt("CUR_WORLD_ID_KEY", 101);
        LocalSave::SetBool("SHOW_NEXT_WORLD", true);
        LocalSave::SetBool("OpenMusic", false);
        LocalSave::SetInt("Factory_Platform_Lv_2", 3);
        LocalSave::SetInt("FLOOR_LEVEL_13_2", 25);
        LocalSave::SetString("FLOOR_UNLOCK_TIME_13_2", SaveFormat::FormatLong(1797530709));
        LocalSave::SetString("Earn", SaveFormat::FormatGeneral(1.5e20));
        LocalSave::SetString("LAST_DATE_TIME", SaveFormat::FormatDateTime(LAST_DATE));
        // 0.75 has an exact binary form, so the reader can compare it with ==.
        LocalSave::SetFloat("TestVolume", 0.75f);
        return 0; // no SaveAll: the exit path must commit
    });
    ASSERT_EQ(wrote, 0);

    const int read = RunInChild(dir.Path(), [] {
        int failures = 0;
        // A failed expectation in the child would not reach the parent's test result, so failures
        // are counted and returned as the exit code.
        auto check = [&](bool ok) { failures += ok ? 0 : 1; };
        // The default passed to each getter differs from the value that was written, here 200
        // against 1235, so a lost key cannot pass as a correct one.
        check(SaveFormat::ParseDoubleOr(LocalSave::GetString("Gold", "200"), 0) == 1235);
        check(SaveFormat::ParseDoubleOr(LocalSave::GetString("Diamond", "0"), 0) == 1e20);
        check(LocalSave::GetInt("CURRENT_FACTORY_ID_KEY", 1) == 2);
        check(LocalSave::GetInt("CUR_WORLD_ID_KEY", 100) == 101);
        check(LocalSave::GetBool("SHOW_NEXT_WORLD", false));
        check(!LocalSave::GetBool("OpenMusic", true));
        check(LocalSave::GetInt("Factory_Platform_Lv_2", 0) == 3);
        check(LocalSave::GetInt("FLOOR_LEVEL_13_2", 0) == 25);
        check(SaveFormat::ParseLongOr(LocalSave::GetString("FLOOR_UNLOCK_TIME_13_2", "-1"), 0) == 1797530709);
        check(SaveFormat::ParseDoubleOr(LocalSave::GetString("Earn", "0"), 0) == 1.5e20);
        CivilTime date;
        check(SaveFormat::TryParseDateTime(LocalSave::GetString("LAST_DATE_TIME", ""), date) &&
              date == LAST_DATE);
        check(LocalSave::GetFloat("TestVolume", 0) == 0.75f);
        check(LocalSave::GetInt("Factory_Harvester_Lv_1", 1) == 1); // never written: the default
        return failures;
    });
    EXPECT_EQ(read, 0) << read << " values did not read back";

    // The file as any SQLite tool sees it.
    const fs::path file = dir.Path() / LocalSave::FILE_NAME;
    const auto dump = testing_support::RunProcess(
        "sqlite3", {file.string(), "SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"});
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    std::cout << "sqlite3 " << file.filename().string() << ":\n" << dump.output;
    // Each line is key, kind, storage type and value. Kind 0 holds integers and booleans, 1 floats
    // and 2 strings. The closing newline makes the value match to its end, so 1235 would not be
    // found in 12350.
    for (const char* line : {"CURRENT_FACTORY_ID_KEY|0|integer|2\n", "CUR_WORLD_ID_KEY|0|integer|101\n",
                             "Diamond|2|text|100000000000000000000\n", "Earn|2|text|1.5E+20\n",
                             "FLOOR_UNLOCK_TIME_13_2|2|text|1797530709\n", "Gold|2|text|1235\n",
                             "LAST_DATE_TIME|2|text|12/17/2026 6:05:09 PM\n", "OpenMusic|0|integer|0\n",
                             "SHOW_NEXT_WORLD|0|integer|1\n", "TestVolume|1|real|0.75\n"})
        EXPECT_NE(dump.output.find(line), std::string::npos) << line;
    // A finished run leaves no journal behind.
    EXPECT_FALSE(fs::exists(dir.Path() / "prefs.sqlite3-wal"));
}

// Runs the real program twice on one folder. The first run has to create the store; the second
// must open it, keep a row added from outside, and report no error.
TEST(SaveAcrossProcessesTest, HeadlessGameCreatesTheStoreAndKeepsWhatIsInIt) {
    TempDir dir;
    const fs::path file = dir.Path() / LocalSave::FILE_NAME;
    std::string keyCount;
    const auto first =
        testing_support::RunGame({"--headless", "--frames", "5", "--save-dir", dir.Path().string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(fs::exists(file)) << first.output;
    {
        // The probe lives in its own block, so its connection is closed before the second run
        // opens the file.
        PrefFileProbe probe(file);
        EXPECT_EQ(probe.IntegrityCheck(), "ok");
        // Compared as exact text, so any change to the table definition shows up here. The value
        // column has no declared type, which lets integers, reals and text keep their own storage
        // type.
        EXPECT_EQ(probe.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)");
        // Written the way the game stores a string, kind 2 with a text value, but not by the game,
        // so the second run can know it only from the file.
        ASSERT_TRUE(probe.Exec("INSERT INTO prefs VALUES('Gold', 2, '777')"));
        // What the first run saved on quitting (the boost clocks among others) plus the inserted key.
        keyCount = probe.Text("SELECT count(*) FROM prefs");
    }
    const auto second =
        testing_support::RunGame({"--headless", "--frames", "5", "--save-dir", dir.Path().string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // The count ties the second run to this very file: a store created anew would not open with
    // that many keys.
    EXPECT_NE(second.output.find("opened with " + keyCount + " keys"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("[error]"), std::string::npos) << second.output;
    PrefFileProbe probe(file);
    // The second run also saves on quitting, and that must not replace the inserted amount with a
    // default.
    EXPECT_EQ(probe.Row("Gold")->value, "777");
    EXPECT_TRUE(fs::exists(engine::PrefStore::BackupPath(file)));
}

} // namespace
