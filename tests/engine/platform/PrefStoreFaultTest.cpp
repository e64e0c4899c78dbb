// What the preference store survives: a process killed at any moment, damaged files, a lost main
// file with a good backup, a folder that cannot be written and a full disk.

#include "engine/platform/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/platform/PrefFileProbe.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefStore;
using testing_support::PrefFileProbe;
using testing_support::TempDir;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> CorruptFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

// Runs `body` in a forked child and returns its exit code (128 + signal when killed).
template <class Body> int InChild(Body body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        engine::Log::SetLevel(engine::LogLevel::Off);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// ---- a writer killed at random moments ----

constexpr int KILL_KEYS = 40;

// Writes generation after generation of every key, each in one commit, and reports each commit on
// the pipe once Flush has returned.
[[noreturn]] void RunWriter(const fs::path& file, int reportFd) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    PrefStore store;
    store.Open(file);
    int generation = store.GetInt("generation", 0);
    for (;;) {
        ++generation;
        for (int i = 0; i < KILL_KEYS; ++i) {
            const std::string n = std::to_string(i);
            store.SetInt("int_" + n, generation);
            store.SetFloat("float_" + n, static_cast<float>(generation) * 0.5f);
            store.SetString("text_" + n, "value " + std::to_string(generation) + std::string(i * 8, '.'));
        }
        store.SetInt("generation", generation);
        if (store.Flush() && write(reportFd, &generation, sizeof generation) != sizeof generation)
            _exit(3);
    }
}

TEST(PrefStoreKillTest, AWriterKilledAtAnyMomentLeavesEveryKeyOldOrNew) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.sqlite3";
    const unsigned seed = 20261217;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMicros(0, 25000);

    const auto start = std::chrono::steady_clock::now();
    const int KILLS = 120; // a count, not a time budget, so a loaded machine runs the same test
    int iterations = 0;
    int killedBeforeFirstCommit = 0;
    long long commitsAcknowledged = 0;
    int onDisk = 0; // the generation the file held after the last kill
    while (iterations < KILLS) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(file, fds[1]);
        }
        close(fds[1]);
        int acknowledged = onDisk;
        int report = 0;
        int reports = 0;
        // Every fourth writer commits once before its random delay starts, so some kills land
        // after a commit however slow the machine is.
        if (iterations % 4 == 3 && read(fds[0], &report, sizeof report) == sizeof report) {
            acknowledged = report;
            ++reports;
        }
        usleep(static_cast<useconds_t>(killAfterMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;

        while (read(fds[0], &report, sizeof report) == sizeof report) {
            acknowledged = report;
            ++reports;
        }
        close(fds[0]);
        commitsAcknowledged += reports;
        if (reports == 0)
            ++killedBeforeFirstCommit;
        ++iterations;

        if (!fs::exists(file))
            continue; // killed before the file was made
        PrefFileProbe probe(file);
        ASSERT_TRUE(probe.IsOpen());
        ASSERT_EQ(probe.IntegrityCheck(), "ok") << "iteration " << iterations;
        const auto generationRow = probe.Row("generation");
        const int generation = generationRow ? std::stoi(generationRow->value) : 0;
        // Every acknowledged commit is there; at most one more that was not yet acknowledged.
        ASSERT_GE(generation, acknowledged) << "iteration " << iterations;
        ASSERT_LE(generation, acknowledged + 1) << "iteration " << iterations;
        // Every key is of that one generation: no commit is ever half there.
        if (generation > 0) {
            for (int i = 0; i < KILL_KEYS; ++i) {
                const std::string n = std::to_string(i);
                const auto intRow = probe.Row("int_" + n);
                const auto floatRow = probe.Row("float_" + n);
                const auto textRow = probe.Row("text_" + n);
                ASSERT_TRUE(intRow && floatRow && textRow) << "iteration " << iterations << " key " << i;
                ASSERT_EQ(intRow->value, std::to_string(generation));
                ASSERT_EQ(std::stod(floatRow->value), generation * 0.5);
                ASSERT_EQ(textRow->value, "value " + std::to_string(generation) + std::string(i * 8, '.'));
            }
        }
        onDisk = generation;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "kill test: " << iterations << " kills in " << seconds << " s, " << commitsAcknowledged
              << " commits acknowledged, " << killedBeforeFirstCommit
              << " kills before the first commit, final generation " << onDisk << " (seed " << seed << ")\n";
    RecordProperty("iterations", iterations);
    RecordProperty("commits", static_cast<int>(commitsAcknowledged));
    EXPECT_GT(onDisk, 0) << "no kill ever landed after a commit";

    // The store the kills left behind opens as it is: nothing is set aside as damaged.
    LogCapture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("generation", -1), onDisk);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
    EXPECT_TRUE(CorruptFiles(dir.Path()).empty());
}

// ---- damaged files ----

class PrefStoreDamageTest : public ::testing::Test {
public:
    // A real store with enough rows to span many pages, closed cleanly, without its backup.
    std::string MakeLargeStore() {
        {
            PrefStore store;
            EXPECT_TRUE(store.Open(file));
            for (int i = 0; i < 2000; ++i)
                store.SetString("key_" + std::to_string(i), std::string(100, 'x'));
        }
        fs::remove(PrefStore::BackupPath(file));
        return ReadBytes(file);
    }

    TempDir dir;
    fs::path file = dir.Path() / "prefs.sqlite3";
};

struct Damage {
    const char* name;
    std::string (*make)(PrefStoreDamageTest&);
};

TEST_F(PrefStoreDamageTest, DamagedFilesAreSetAsideAndPlayStartsFresh) {
    const Damage damages[] = {
        {"random bytes",
         [](PrefStoreDamageTest&) {
             std::mt19937 random(7);
             std::string bytes(20000, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(random());
             return bytes;
         }},
        {"a text file", [](PrefStoreDamageTest&) { return std::string("Gold=200\nDiamond=0\n"); }},
        {"truncated to half",
         [](PrefStoreDamageTest& test) {
             const std::string whole = test.MakeLargeStore();
             return whole.substr(0, whole.size() / 2);
         }},
        {"the header only", [](PrefStoreDamageTest& test) { return test.MakeLargeStore().substr(0, 100); }},
        {"pages overwritten",
         [](PrefStoreDamageTest& test) {
             std::string bytes = test.MakeLargeStore();
             for (size_t i = 4096 * 3; i < 4096 * 6 && i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(0xA5);
             return bytes;
         }},
        {"another program's database",
         [](PrefStoreDamageTest& test) {
             {
                 PrefFileProbe probe(test.file);
                 probe.Exec(
                     "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'01');");
             }
             return ReadBytes(test.file);
         }},
        // Files SQLite opens happily but that are no store of ours: used as they stand they would
        // read as a new game and then replace the backup.
        {"zero bytes", [](PrefStoreDamageTest&) { return std::string(); }},
        {"a database without tables",
         [](PrefStoreDamageTest& test) {
             {
                 PrefFileProbe probe(test.file);
                 probe.Exec("PRAGMA user_version = 7; CREATE TABLE t(x); DROP TABLE t;");
             }
             return ReadBytes(test.file);
         }},
        {"a prefs table with a column more",
         [](PrefStoreDamageTest& test) {
             {
                 PrefFileProbe probe(test.file);
                 probe.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value "
                            "NOT NULL, extra); INSERT INTO prefs VALUES('Gold', 2, '5000', 1);");
             }
             return ReadBytes(test.file);
         }},
        {"a prefs table without its primary key",
         [](PrefStoreDamageTest& test) {
             {
                 PrefFileProbe probe(test.file);
                 probe.Exec("CREATE TABLE prefs(key TEXT NOT NULL, kind INTEGER NOT NULL, value NOT NULL); "
                            "INSERT INTO prefs VALUES('Gold', 2, '5000');");
             }
             return ReadBytes(test.file);
         }},
        {"a prefs table keyed on another column",
         [](PrefStoreDamageTest& test) {
             {
                 PrefFileProbe probe(test.file);
                 probe.Exec(
                     "CREATE TABLE prefs(key TEXT NOT NULL, kind INTEGER PRIMARY KEY, value NOT NULL);");
             }
             return ReadBytes(test.file);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            fs::remove_all(entry.path());
        const std::string bytes = damage.make(*this);
        for (const char* part : {"-wal", "-shm"})
            fs::remove(fs::path(file.string() + part));
        WriteBytes(file, bytes);

        LogCapture log;
        {
            PrefStore store;
            EXPECT_TRUE(store.Open(file));
            EXPECT_EQ(store.KeyCount(), 0u);
            EXPECT_EQ(log.Count(LogLevel::Error, "is damaged"), 1u);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "starting fresh"));
            store.SetInt("after", 1);
        }
        // The damaged bytes are kept, never deleted.
        const auto aside = CorruptFiles(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the damaged file was changed before it was set aside";
        // The fresh store is a working one.
        PrefStore store;
        EXPECT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("after", 0), 1);
    }
}

TEST_F(PrefStoreDamageTest, TheBackupOfTheLastCleanStartReplacesADamagedFile) {
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetString("Gold", "1500");
        store.SetInt("CURRENT_FACTORY_ID_KEY", 2);
    }
    {
        PrefStore store; // a clean start: the backup now holds both keys
        ASSERT_TRUE(store.Open(file));
        store.SetInt("CURRENT_FACTORY_ID_KEY", 3); // after the backup, so lost with the main file
    }
    {
        PrefFileProbe backup(PrefStore::BackupPath(file));
        EXPECT_EQ(backup.IntegrityCheck(), "ok");
        EXPECT_EQ(backup.Text("PRAGMA journal_mode"), "delete"); // stands alone as one file
        EXPECT_EQ(backup.Row("Gold")->value, "1500");
    }
    const std::string good = ReadBytes(file);
    std::string bytes = good;
    for (size_t i = 0; i < 200; ++i)
        bytes[i] = 'Z';
    WriteBytes(file, bytes);

    LogCapture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "starting from the backup"));
    EXPECT_EQ(store.GetString("Gold", "200"), "1500");
    EXPECT_EQ(store.GetInt("CURRENT_FACTORY_ID_KEY", 1), 2);
    ASSERT_EQ(CorruptFiles(dir.Path()).size(), 1u);
    EXPECT_TRUE(ReadBytes(CorruptFiles(dir.Path())[0]) == bytes);

    // Play goes on from the restored values and is saved as usual.
    store.SetInt("CURRENT_FACTORY_ID_KEY", 4);
    store.Close();
    PrefStore again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_EQ(again.GetInt("CURRENT_FACTORY_ID_KEY", 1), 4);
}

TEST_F(PrefStoreDamageTest, ADamagedBackupMeansAFreshStart) {
    WriteBytes(file, "not a database at all, and long enough to have a header of sorts.........");
    WriteBytes(PrefStore::BackupPath(file), "neither is this one");
    LogCapture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.KeyCount(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "backup"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "starting fresh"));
    EXPECT_EQ(CorruptFiles(dir.Path()).size(), 1u);
    // The next clean start replaces the bad backup with a good one.
    PrefFileProbe backup(PrefStore::BackupPath(file));
    EXPECT_EQ(backup.IntegrityCheck(), "ok");
}

// A store that opens but is no store, and a store that lost keys, never take the backup's place.
TEST_F(PrefStoreDamageTest, TheBackupIsNeverReplacedByAnEmptierStore) {
    auto writeGame = [&] {
        PrefStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetString("Gold", "1500");
        store.SetInt("CURRENT_FACTORY_ID_KEY", 2);
        store.SetInt("FLOOR_LEVEL_1_1", 5);
    };
    auto backupKeys = [&] {
        PrefFileProbe backup(PrefStore::BackupPath(file));
        return backup.Text("SELECT count(*) FROM prefs");
    };
    writeGame();
    {
        PrefStore store; // a clean start takes the backup of all three keys
        ASSERT_TRUE(store.Open(file));
    }
    ASSERT_EQ(backupKeys(), "3");

    // Emptied to zero bytes: set aside, and play goes on from the backup.
    WriteBytes(file, "");
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    {
        LogCapture log;
        PrefStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "starting from the backup"));
        EXPECT_EQ(store.GetString("Gold", "200"), "1500");
    }
    EXPECT_EQ(backupKeys(), "3");

    // A sound store holding fewer keys than the backup keeps the backup and says why.
    {
        PrefFileProbe probe(file);
        probe.Exec("DELETE FROM prefs WHERE key <> 'Gold'");
    }
    {
        LogCapture log;
        PrefStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.KeyCount(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "fewer keys")) << "no reason logged";
    }
    EXPECT_EQ(backupKeys(), "3");
}

// ---- disks that refuse ----

TEST(PrefStoreDiskTest, AFolderThatCannotBeWrittenKeepsTheGameOnItsMemory) {
    TempDir dir;
    // A path under a regular file can never be created, not even by root.
    WriteBytes(dir.Path() / "blocker", "x");
    const fs::path file = dir.Path() / "blocker" / "prefs.sqlite3";
    LogCapture log;
    PrefStore store;
    double now = 0;
    store.SetClock([&] { return now; });
    EXPECT_FALSE(store.Open(file));
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("Level", 3);
    store.SetString("Gold", "99");
    EXPECT_EQ(store.GetInt("Level", 0), 3);
    EXPECT_EQ(store.GetString("Gold", ""), "99");
    EXPECT_FALSE(store.Flush());
    for (int i = 0; i < 20; ++i)
        store.Update(now += 0.5);
    store.Close();
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory only"));
    EXPECT_EQ(store.GetInt("Level", 0), 3);
}

TEST(PrefStoreDiskTest, AFullDiskIsLoggedOnceAndTheValuesWaitInMemory) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.sqlite3";
    // The file size limit stands in for a full disk: writes past it fail as they would with no space.
    const int code = InChild([&]() -> int {
        PrefStore store;
        if (!store.Open(file))
            return 10;
        store.SetInt("before", 1);
        if (!store.Flush())
            return 11;
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t full = limit.rlim_cur;
        limit.rlim_cur = 64 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 12;

        LogCapture log;
        const std::string big(1 << 20, 'b');
        store.SetString("big", big);
        if (store.Flush())
            return 1;
        store.SetInt("more", 2);
        if (store.Flush())
            return 2;
        store.Update();
        if (log.Count(LogLevel::Error, "cannot write") != 1 || log.Count(LogLevel::Error, "") != 1)
            return 3;
        if (store.GetString("big", "") != big || store.GetInt("more", 0) != 2)
            return 4;

        // Space comes back: the waiting values are committed, and that is said.
        limit.rlim_cur = full;
        setrlimit(RLIMIT_FSIZE, &limit);
        if (!store.Flush())
            return 5;
        if (!log.Contains(LogLevel::Info, "works again"))
            return 6;
        store.Close();
        PrefStore reopened;
        if (!reopened.Open(file) || reopened.GetString("big", "") != big || reopened.GetInt("more", 0) != 2 ||
            reopened.GetInt("before", 0) != 1)
            return 7;
        return 0;
    });
    EXPECT_EQ(code, 0);
    PrefFileProbe probe(file);
    EXPECT_EQ(probe.IntegrityCheck(), "ok");
}

} // namespace

namespace {

// Another program (a backup tool, the sqlite3 shell) holding the store's write lock delays the
// commit: it is retried for a moment, then logged and tried again a second later, with nothing lost.
TEST(PrefStoreBusyTest, AStoreLockedByAnotherProgramIsRetriedAndNothingIsLost) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.sqlite3";
    double now = 100.0;
    LogCapture log;
    PrefStore store;
    store.SetClock([&] { return now; });
    ASSERT_TRUE(store.Open(file));
    {
        PrefFileProbe other(file);
        ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES('theirs', 0, 1);"));
        store.SetInt("Gold", 7);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(store.DirtyCount(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, "locked by another program"), 1u);
        // Still held: the next attempt a second later fails too, and is not logged again.
        now += PrefStore::FLUSH_DELAY + 0.1;
        store.Update(now);
        EXPECT_EQ(store.DirtyCount(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, "locked by another program"), 1u);
        ASSERT_TRUE(other.Exec("COMMIT"));
    }
    now += PrefStore::FLUSH_DELAY + 0.1;
    store.Update(now);
    EXPECT_EQ(store.DirtyCount(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "works again"));
    store.Close();
    PrefFileProbe probe(file);
    EXPECT_EQ(probe.Row("Gold")->value, "7");
    EXPECT_EQ(probe.Row("theirs")->value, "1");
}

} // namespace
