// The preference store's values, its file layout and when it commits.

#include "engine/platform/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/platform/PrefFileProbe.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefStore;
using testing_support::PrefFileProbe;
using testing_support::TempDir;

namespace {

// Each test gets its own temporary directory, so no file is carried over from one test to the
// next.
class PrefStoreTest : public ::testing::Test {
protected:
    // The clock lambda reads the fixture's now on each call, so a test moves time just by
    // assigning to it. A failed ASSERT_TRUE in here leaves only this helper; the calling test
    // carries on.
    void OpenWithFakeClock(PrefStore& store) {
        store.SetClock([this] { return now; });
        ASSERT_TRUE(store.Open(file));
    }

    // Declared before file, whose initialiser calls dir.Path(): members are initialised in the
    // order they are declared.
    TempDir dir;
    fs::path file = dir.Path() / "prefs.sqlite3";
    // In seconds. The tests step it by quarters and halves, which binary floating point holds
    // exactly, so ages such as 0.75 carry no rounding error.
    double now = 100.0;
};

TEST_F(PrefStoreTest, ValuesSurviveReopenWithTheirKinds) {
    // Multi-byte characters, quotes, a backslash, brackets and a newline: text that would come
    // back changed if it were escaped or cut on the way.
    const std::string text = "中文 \"quoted\" \\ {\"target\":[1]}\n";
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("int", -7);
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetFloat("float", 0.1f);
        // -0.0f compares equal to 0.0f, so only the sign bit, checked after reopening, shows
        // whether it survived.
        store.SetFloat("negZero", -0.0f);
        store.SetString("text", text);
        store.SetString("empty", "");
        store.SetInt("changesKind", 3);
        // The second write replaces both value and kind, so nine setter calls leave eight keys.
        store.SetString("changesKind", "now text");
    } // closing commits

    // The rows are looked up by key in the file itself, so this checks the stored kind and
    // SQLite's own value type rather than what the getters make of them.
    PrefFileProbe probe(file);
    struct Expected {
        const char* key;
        int kind;
        const char* type;
    };
    for (const Expected& e :
         {Expected{"int", 0, "integer"}, Expected{"float", 1, "real"}, Expected{"text", 2, "text"},
          Expected{"empty", 2, "text"}, Expected{"changesKind", 2, "text"}}) {
        const auto row = probe.Row(e.key);
        ASSERT_TRUE(row) << e.key;
        EXPECT_EQ(row->kind, e.kind) << e.key;
        EXPECT_EQ(row->type, e.type) << e.key;
    }

    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.KeyCount(), 8u);
    EXPECT_EQ(store.GetInt("int", 0), -7);
    EXPECT_EQ(store.GetInt("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.GetInt("min", 0), std::numeric_limits<int32_t>::min());
    // Exact comparison is right here: widening a float to SQLite's 8-byte real and narrowing it
    // again loses nothing, even for 0.1f.
    EXPECT_EQ(store.GetFloat("float", 0), 0.1f);
    // The default of 1 has a clear sign bit, so a missing key would fail here too.
    EXPECT_TRUE(std::signbit(store.GetFloat("negZero", 1)));
    EXPECT_EQ(store.GetString("text", ""), text);
    EXPECT_TRUE(store.HasKey("empty"));
    // A non-empty default tells a stored empty string from a key that is not there.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("changesKind", ""), "now text");
    // Another kind than the one stored reads as the default.
    EXPECT_EQ(store.GetInt("changesKind", 11), 11);
    // No conversion between numbers either: the stored -7 is not handed out as -7.0f.
    EXPECT_EQ(store.GetFloat("int", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetInt("absent", 5), 5);
}

TEST_F(PrefStoreTest, FileHoldsOneTableInWriteAheadMode) {
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Flush());
        // Declared after the store and so destroyed before it: whatever the probe holds open is
        // released by the time the store closes. SQLite removes the -wal file only when the last
        // connection goes.
        PrefFileProbe probe(file);
        EXPECT_EQ(probe.Text("PRAGMA journal_mode"), "wal");
        // group_concat joins all table names, so a second table would show up as a longer string.
        EXPECT_EQ(probe.Text("SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'"), "prefs");
        // SQLite keeps the text of the CREATE TABLE statement, so even a change of spacing fails
        // here. The value column has no declared type, so SQLite stores each value as the type it
        // was given.
        EXPECT_EQ(probe.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)");
    }
    // A clean close folds the journal back in.
    EXPECT_FALSE(fs::exists(dir.Path() / "prefs.sqlite3-wal"));
}

TEST_F(PrefStoreTest, ChangesReachTheFileJustBeforeTheyAreASecondOld) {
    PrefStore store;
    OpenWithFakeClock(store);
    PrefFileProbe probe(file);

    // Many setter calls are map writes only: nothing is committed for them.
    for (int i = 0; i < 1000; ++i)
        store.SetInt("counter", i);
    // Keys are counted, not calls: a thousand writes to one key leave one dirty entry.
    EXPECT_EQ(store.DirtyCount(), 1u);
    for (double t : {0.0, 0.25, 0.5}) {
        now = 100.0 + t;
        store.Update(now);
        EXPECT_FALSE(probe.Row("counter")) << "committed after " << t << " s";
    }
    now = 100.75; // the next frame (at +1.0) would be too late
    store.Update(now);
    const auto row = probe.Row("counter");
    ASSERT_TRUE(row);
    // Only the last of the thousand values is written.
    EXPECT_EQ(row->value, "999");
    EXPECT_EQ(store.CommitCount(), 1u);
    EXPECT_EQ(store.DirtyCount(), 0u);

    // Nothing changed: frames commit nothing.
    for (int i = 0; i < 10; ++i)
        store.Update(now += 0.25);
    EXPECT_EQ(store.CommitCount(), 1u);

    // A later change gets its own second, counted from the change, not from the last commit.
    store.SetInt("counter", 1000);
    // The change was made at 103.25. At 103.5 it is 0.25 s old and stays in memory; at 104.0 it is
    // 0.75 s old and is committed, since another step of that length would pass the full second.
    store.Update(now += 0.25);
    EXPECT_EQ(probe.Row("counter")->value, "999");
    store.Update(now += 0.5);
    EXPECT_EQ(probe.Row("counter")->value, "1000");
}

TEST_F(PrefStoreTest, FlushCommitsEveryChangedKeyInOneTransaction) {
    PrefStore store;
    OpenWithFakeClock(store);
    for (int i = 0; i < 200; ++i)
        store.SetInt("key_" + std::to_string(i), i);
    store.SetInt("key_7", 70);
    // key_7 was set twice but counts once, and the later value, 70, is the one that reaches the
    // file.
    EXPECT_EQ(store.DirtyCount(), 200u);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.CommitCount(), 1u);
    PrefFileProbe probe(file);
    EXPECT_EQ(probe.Count(), 200);
    EXPECT_EQ(probe.Row("key_7")->value, "70");

    // Writing a value a key already holds changes nothing.
    store.SetInt("key_3", 3);
    store.SetString("s", "x");
    ASSERT_TRUE(store.Flush());
    // The key is no longer dirty after the flush, so this compares against a value already
    // committed, and an equal one must not mark it again.
    store.SetString("s", "x");
    EXPECT_EQ(store.DirtyCount(), 0u);
}

TEST_F(PrefStoreTest, DeleteAllErasesTheFileOnTheNextCommit) {
    PrefStore store;
    OpenWithFakeClock(store);
    store.SetInt("old1", 1);
    store.SetInt("old2", 2);
    ASSERT_TRUE(store.Flush());
    // The keys are gone from memory at once, before any commit, as the HasKey check shows.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("old1"));
    // Set after DeleteAll, so it must outlive it: the commit has to erase the old rows before it
    // writes this one.
    store.SetInt("new", 3);
    ASSERT_TRUE(store.Flush());
    PrefFileProbe probe(file);
    EXPECT_EQ(probe.Count(), 1);
    EXPECT_TRUE(probe.Row("new"));

    // A DeleteAll with nothing after it still reaches the file.
    store.DeleteAll();
    // No Flush in between: closing alone has to commit the pending erase.
    store.Close();
    EXPECT_EQ(probe.Count(), 0);
}

TEST_F(PrefStoreTest, StoredValuesOfTheWrongShapeReadAsDefaults) {
    {
        // The rows are written before the store opens, in the same table layout that the store
        // itself creates.
        PrefFileProbe probe(file);
        ASSERT_TRUE(
            probe.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value "
                       "NOT NULL);"
                       "INSERT INTO prefs VALUES('good', 0, 5), ('unknownKind', 7, 1),"
                       "('textAsInt', 0, 'abc'), ('tooBig', 0, 10000000000), ('textAsFloat', 1, 'x'),"
                       "('intAsFloat', 1, 2), ('blobAsText', 2, x'00ff'), ('goodText', 2, '200');"));
    }
    // Capturing starts before Open, so messages logged while the file is read are counted.
    LogCapture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("good", 0), 5);
    EXPECT_EQ(store.GetString("goodText", ""), "200");
    // An integer under the float kind is accepted and widened, unlike text under the same kind.
    EXPECT_EQ(store.GetFloat("intAsFloat", 0), 2.0f);
    EXPECT_EQ(store.GetInt("unknownKind", -1), -1);
    EXPECT_EQ(store.GetInt("textAsInt", -1), -1);
    // 10000000000 is above the int32_t maximum of 2147483647; it reads as the default and is not
    // cut down to 32 bits.
    EXPECT_EQ(store.GetInt("tooBig", -1), -1);
    EXPECT_EQ(store.GetFloat("textAsFloat", -1), -1);
    EXPECT_EQ(store.GetString("blobAsText", "d"), "d");
    // One message sums up all five bad rows: unknownKind, textAsInt, tooBig, textAsFloat and
    // blobAsText.
    EXPECT_EQ(log.Count(LogLevel::Error, "5 stored values of the wrong kind"), 1u);
    // Bad rows are no reason to throw the store away.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
}

} // namespace
