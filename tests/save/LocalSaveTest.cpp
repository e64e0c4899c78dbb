// The game-facing save: bool and enumeration conventions, list storage, and when it commits.
// Each test runs in its own process, so the save opens fresh in the test's own folder.

#include "save/LocalSave.h"
#include "engine/core/Engine.h"
#include "game/Launch.h"

#include "core/Send.h"
#include "core/Subscriptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefFileProbe.h"
#include "save/Serialization.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string_view>

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using testing_support::PrefFileProbe;
using testing_support::TempDir;

namespace save_test {

// An enumeration of the test's own, for the overloads that take an enumeration value as a key.
enum class MissionKind { Earn, UpgradeFloor };

// Lives in the namespace of its enumeration so that argument-dependent lookup can find it from
// template code.
std::string_view EnumName(MissionKind kind) {
    switch (kind) {
    case MissionKind::Earn:
        return "Earn";
    case MissionKind::UpgradeFloor:
        return "UpgradeFloor";
    }
    // Reached only for a value outside the enumerators; without it the function would run off its
    // end.
    return "";
}

// The defaulted comparison lets whole lists of items be compared in one check.
struct Item {
    int id = 0;
    double amount = 0;
    std::string name;
    bool operator==(const Item&) const = default;
};

// The JSON library finds this function and from_json by argument-dependent lookup, so both must
// stay in the namespace of Item.
void to_json(nlohmann::json& json, const Item& item) {
    json = nlohmann::json{{"id", item.id}, {"amount", item.amount}, {"name", item.name}};
}

void from_json(const nlohmann::json& json, Item& item) {
    // at() throws when a key is missing, so an incomplete item is an error and not a half-filled
    // value.
    json.at("id").get_to(item.id);
    json.at("amount").get_to(item.amount);
    json.at("name").get_to(item.name);
}

} // namespace save_test

namespace {

class LocalSaveTest : public ::testing::Test {
protected:
    // The folder must be set before the first LocalSave call, because that call opens the store.
    LocalSaveTest() { engine::Paths::SetSaveDir(dir.Path()); }
    fs::path File() const { return dir.Path() / LocalSave::FILE_NAME; }

    TempDir dir;
};

// Reading is enough to create the file: it is absent before GetInt and there afterwards, although
// nothing was set.
TEST_F(LocalSaveTest, OpensInTheSaveFolderOnFirstUse) {
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(LocalSave::GetInt("TutorialID", 1), 1);
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_TRUE(LocalSave::Instance().Store().IsPersistent());
}

// A stored value decides alone and only 1 counts as true, so 2 reads as false even when the
// default is true. The default is used only when the key is absent.
TEST_F(LocalSaveTest, BoolsAreTrueOnlyForAStoredOne) {
    struct Case {
        int stored;
        bool read;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        LocalSave::SetInt("OpenMusic", c.stored);
        EXPECT_EQ(LocalSave::GetBool("OpenMusic", true), c.read) << c.stored;
        EXPECT_EQ(LocalSave::GetBool("OpenMusic", false), c.read) << c.stored;
    }
    EXPECT_TRUE(LocalSave::GetBool("absent", true));
    EXPECT_FALSE(LocalSave::GetBool("absent", false));
    LocalSave::SetBool("SHOW_NEXT_WORLD", true);
    // The default -1 cannot come from SetBool, so it tells a stored 0 apart from a missing key.
    EXPECT_EQ(LocalSave::GetInt("SHOW_NEXT_WORLD", -1), 1);
    LocalSave::SetBool("SHOW_NEXT_WORLD", false);
    EXPECT_EQ(LocalSave::GetInt("SHOW_NEXT_WORLD", -1), 0);
    EXPECT_TRUE(LocalSave::HasKey("SHOW_NEXT_WORLD"));
}

// The name is the whole key, with no prefix, so an enumeration value and a plain string of the
// same text share one entry. UpgradeFloor was never written and gives its default, 9.
TEST_F(LocalSaveTest, EnumerationValuesKeyByTheirName) {
    LocalSave::SetInt(save_test::MissionKind::Earn, 5);
    EXPECT_EQ(LocalSave::GetInt("Earn", 0), 5);
    EXPECT_EQ(LocalSave::GetInt(save_test::MissionKind::Earn, 0), 5);
    EXPECT_EQ(LocalSave::GetInt(save_test::MissionKind::UpgradeFloor, 9), 9);
}

TEST_F(LocalSaveTest, ListsAreStoredInTheTargetWrapper) {
    LocalSave::SetList<int>("ints", {1, 2, 3});
    EXPECT_EQ(LocalSave::GetString("ints", ""), R"({"target":[1,2,3]})");
    EXPECT_EQ(LocalSave::GetList<int>("ints"), (std::vector<int>{1, 2, 3}));

    // Non-ASCII text, quotes and an empty string each have to survive the JSON escaping.
    const std::vector<std::string> words = {"中文", "with \"quotes\"", ""};
    LocalSave::SetList("words", words);
    EXPECT_EQ(LocalSave::GetList<std::string>("words"), words);

    // 1e20 is beyond a 64-bit integer, so it survives only if the amount stays a floating-point
    // number.
    const std::vector<save_test::Item> items = {{1, 2.5, "saw"}, {2, 1e20, "drill"}};
    LocalSave::SetList("items", items);
    EXPECT_EQ(LocalSave::GetList<save_test::Item>("items"), items);

    LocalSave::SetList<int>("none", {});
    EXPECT_EQ(LocalSave::GetString("none", ""), R"({"target":[]})");
}

// Callers get an empty list in every case. The log makes the difference: absent or empty is
// silent, while malformed text is an error that names the key.
TEST_F(LocalSaveTest, UnreadableListsAreEmptyNeverMissing) {
    LogCapture log;
    EXPECT_TRUE(LocalSave::GetList<int>("absent").empty());
    LocalSave::SetString("empty", "");
    EXPECT_TRUE(LocalSave::GetList<int>("empty").empty());
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u) << "absent and empty are normal";

    // In order: not JSON, a wrong wrapper key, a target that is no array, one element of the wrong
    // type, and an array without the wrapper. The fourth shows that a single bad element discards
    // the whole list, the good 1 included.
    for (const char* bad :
         {"not json", R"({"other":[1]})", R"({"target":"x"})", R"({"target":[1,"two"]})", "[1,2]"}) {
        LocalSave::SetString("bad", bad);
        EXPECT_TRUE(LocalSave::GetList<int>("bad").empty()) << bad;
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "\"bad\""), 5u);
    LocalSave::SetInt("number", 3);
    EXPECT_TRUE(LocalSave::GetList<int>("number").empty());
}

// Entry i of keys belongs to entry i of values, so the order of both lists carries the pairing.
TEST_F(LocalSaveTest, DictionariesAreTwoParallelLists) {
    LocalSave::SetDictionary<std::string, int>("dict", {{"a", 1}, {"b", 2}});
    EXPECT_EQ(LocalSave::GetString("dict", ""), R"({"keys":["a","b"],"values":[1,2]})");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((LocalSave::GetDictionary<std::string, int>("dict")),
              (std::map<std::string, int>{{"a", 1}, {"b", 2}}));

    // Only the pairs both lists have are rebuilt.
    LocalSave::SetString("uneven", R"({"keys":["a","b","c"],"values":[1,2]})");
    EXPECT_EQ((LocalSave::GetDictionary<std::string, int>("uneven")),
              (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // The opposite imbalance: 5 pairs with 1, and the values 2 and 3 have no key and are dropped.
    LocalSave::SetString("uneven", R"({"keys":[5],"values":[1,2,3]})");
    EXPECT_EQ((LocalSave::GetDictionary<int, int>("uneven")), (std::map<int, int>{{5, 1}}));
    EXPECT_TRUE((LocalSave::GetDictionary<int, int>("absent").empty()));
}

// Writes an accumulator on SaveGame, as the coin stores and boost clocks do.
struct AccumulatorOwner {
    int coins = 0;
    void OnSaveGame(MsgArgs) { LocalSave::SetString("FACTORY_COIN_KEY_1", std::to_string(coins)); }
};

// The order inside SaveData is what is tested: the handlers must write before the commit. The
// other way round, the coins would miss the file until a later save.
TEST_F(LocalSaveTest, SavingCommitsWhatEveryHandlerWroteOnSaveGame) {
    engine::Engine engine;
    engine::Node::Create("Launch")->AddComponent<Launch>();
    LocalSave::SetInt("CURRENT_FACTORY_ID_KEY", 1);
    AccumulatorOwner owner;
    Subscriptions subscriptions;
    subscriptions.Add<&AccumulatorOwner::OnSaveGame>(SendType::SaveGame, &owner);
    LocalSave::Update(); // a frame passes

    owner.coins = 1234;
    // Changed after the frame, so the new value is pending when the probe looks.
    LocalSave::SetInt("CURRENT_FACTORY_ID_KEY", 2);
    PrefFileProbe probe(File());
    // There is no row at all, so even the 1 that was set before the frame has not reached the
    // file.
    EXPECT_FALSE(probe.Row("CURRENT_FACTORY_ID_KEY")) << "a setter alone must not commit";

    Launch::Instance().SaveData(); // what focus loss and quit do
    ASSERT_TRUE(probe.Row("CURRENT_FACTORY_ID_KEY"));
    EXPECT_EQ(probe.Row("CURRENT_FACTORY_ID_KEY")->value, "2");
    const auto coins = probe.Row("FACTORY_COIN_KEY_1");
    ASSERT_TRUE(coins) << "the accumulator written on SaveGame missed the commit";
    EXPECT_EQ(coins->value, "1234");
    // Nothing may be left waiting after the commit, or a kill at this point would lose it.
    EXPECT_EQ(LocalSave::Instance().Store().DirtyCount(), 0u);
}

// Deleting works like setting: HasKey sees it at once, and the file is checked only after SaveAll
// has committed it.
TEST_F(LocalSaveTest, DeleteAllAndSaveAllReachTheFile) {
    LocalSave::SetInt("Gold", 1);
    LocalSave::SaveAll();
    PrefFileProbe probe(File());
    EXPECT_EQ(probe.Count(), 1);
    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("Gold"));
    LocalSave::SaveAll();
    EXPECT_EQ(probe.Count(), 0);
}

} // namespace
