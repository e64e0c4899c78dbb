// Loading the tables into records: the boot routine, missing assets, keys and lookups.

#include "config/RefDataMgr.h"
#include "config/RefAchievement.h"
#include "config/RefBoost.h"
#include "config/RefFloor.h"
#include "config/RefLanguage.h"
#include "config/RefPlatform.h"
#include "config/RefProduct.h"
#include "config/RefSign.h"
#include "config/RefTask.h"
#include "config/RefWorld.h"
#include "core/CoDelegator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;

namespace {

// The record, or (after a failure) an empty one, so a missing row fails the test instead of crashing it.
template <class T> const T& Must(const T* record) {
    // Static, so that the reference returned after a failure stays valid when the function has
    // ended. ADD_FAILURE does not stop the test, which goes on reading default values.
    static const T none{};
    if (!record) {
        ADD_FAILURE() << "record missing";
        return none;
    }
    return *record;
}

// An assets folder of our own, holding only the tables a test writes.
class RefDataFolder : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir.Path() / "refdata");
        // This path is a process-wide setting, so it is pointed at this test's own folder before
        // anything is loaded. Tables are then looked up as refdata/<asset>.txt below it.
        engine::Paths::SetAssetsDir(m_dir.Path());
    }
    void Write(const std::string& asset, const std::string& text) {
        // Binary mode keeps "\r\n" and NUL bytes exactly as given. The stream is a temporary that
        // closes at the end of the statement, so the file is complete before a load reads it.
        std::ofstream(m_dir.Path() / "refdata" / (asset + ".txt"), std::ios::binary) << text;
    }
    // Runs RefDataMgr.Init the way the boot does and reports whether it finished inside its start.
    bool RunInit() {
        // No engine frame runs between the start and the IsDone call, so true means that Init
        // reached its end without waiting for a later one.
        const engine::RoutineHandle handle = CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "Init");
        return handle.IsDone();
    }

    // Declared before the engine and so destroyed after it: the folder object outlives the engine
    // that may read from it.
    testing_support::TempDir m_dir;
    engine::Engine m_engine;
};

TEST_F(RefDataFolder, InitLoadsEveryTableInOrderWithinItsStart) {
    LogCapture log;
    EXPECT_TRUE(RunInit());
    std::vector<std::string> order;
    // The table name begins after the 11 characters of "LoadTable:<". In "LoadTable:<floor>" the
    // ">" is at index 16, so 16 - 11 = 5 characters are taken, "floor".
    for (const auto& line : log.Lines())
        if (line.text.starts_with("LoadTable:<"))
            order.push_back(line.text.substr(11, line.text.find('>') - 11));
    // The order is part of the check. A table added to or removed from the load list changes this
    // list and the count of 16 used in the tests below.
    EXPECT_EQ(order, (std::vector<std::string>{"floor", "product", "units", "world", "map", "ceo", "ceoskill",
                                               "boost", "shop", "mission", "spin", "upgrade", "achievement",
                                               "tipgift", "tipguide", "language"}));
    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines().front().text, "RefDataMgr Init Start!!!");
    EXPECT_EQ(log.Lines().back().text, "RefDataMgr Init End!!!");
    EXPECT_EQ(RefDataMgr::pendings, 0);
}

TEST_F(RefDataFolder, MissingTablesAreLoggedWithTheirFullPathAndLeftEmpty) {
    LogCapture log;
    EXPECT_TRUE(RunInit());
    // Built through the filesystem path type, so the separators match the platform's in the logged
    // message.
    const std::string path = (m_dir.Path() / "refdata" / "floor.txt").string();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_RefData from " + path));
    // No file was written, so each of the 16 listed tables fails once, and one failure does not
    // stop the tables after it.
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed Load_RefData from "), 16u);
    // A missing table still gets its end line, with a count of 0.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<floor> end !!! cnt:0"));
    EXPECT_TRUE(RefFloor::cacheMap.Empty());
}

TEST_F(RefDataFolder, ATableMendedAndLoadedAgainIsNoLongerMissing) {
    RunInit(); // no files at all: every required table is missing
    ASSERT_NE(RefDataMgr::MissingRequired(), nullptr);
    // All the tables are missing here, and the one reported is floor, the first in the load order.
    EXPECT_EQ(RefDataMgr::MissingRequired()->asset, "floor");
    Write("floor", "floors\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tMachineName\tDesc\n"
                   "1\t1\t1\t0\tWood\tSawmill\tSaws logs.\n");
    // The second run must drop the floor problem recorded by the first while it records the other
    // tables again.
    RunInit();
    ASSERT_EQ(RefFloor::cacheMap.Count(), 1u);
    ASSERT_NE(RefDataMgr::MissingRequired(), nullptr) << "the other tables are still missing";
    EXPECT_NE(RefDataMgr::MissingRequired()->asset, "floor");
    // MissingRequired gives only one entry, so the whole problem list is searched for a stale
    // floor entry as well.
    for (const RefTableProblem& problem : RefDataMgr::Problems())
        EXPECT_NE(problem.asset, "floor");
}

TEST_F(RefDataFolder, RecordsAreFilledFromTheirColumns) {
    Write("floor", "floors\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tMachineName\tDesc\n"
                   "1\t1\t3\t0\tWood\tSawmill\tSaws logs.\n"
                   "4\t1\t5\t12\tWood\tKiln\tDries.\n"
                   "7\t1\t5\t1.5\tWood\tBench\tCarves.\n");
    // The MapName column fills the field WorldName, which is checked below.
    Write("world", "worlds\nIndex\tWorldID\tMapName\tStartFactory\tEndFactory\n100\t100\tPine\t1\t4\n");
    Write("boost", "boosts\nIndex\tBoostType\tMultiple\tTime\tIconStr\n1\tBoost_x2\t2.5\t600\tb\n");
    RunInit();
    ASSERT_EQ(RefFloor::cacheMap.Count(), 3u);
    const RefFloor* floor = RefFloor::GetRef(4);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->FloorID, 4);
    EXPECT_EQ(floor->GrindRate, 5);
    EXPECT_EQ(floor->UnlockTime, 12.0f);
    EXPECT_EQ(floor->FactoryType, FactoryType::Wood);
    EXPECT_EQ(floor->MachineName, "Kiln");
    EXPECT_EQ(floor->line, 4);
    // Construction times are whole minutes: "1.5" does not parse as an int and reads 0.
    EXPECT_EQ(Must(RefFloor::GetRef(7)).UnlockTime, 0.0f);
    EXPECT_EQ(Must(RefWorld::GetRef(100)).WorldName, "Pine");
    EXPECT_EQ(Must(RefBoost::GetRef(1)).Multiple, 2.5f);
    // Iteration follows the rows of the text.
    std::vector<int> ids;
    for (const RefFloor& f : RefFloor::cacheMap)
        ids.push_back(f.FloorID);
    EXPECT_EQ(ids, (std::vector<int>{1, 4, 7}));
    // No row may stay current after loading, or a getter called later would read from the last
    // table's row.
    EXPECT_FALSE(RefBase::lineValue.has_value());
}

TEST_F(RefDataFolder, BadKeysFileUnderZeroAndRepeatedKeysKeepTheLaterRecord) {
    // "01" and "1" are different first cells but the same key: the later row's record wins.
    Write("product", "speeds\nLv\tSpeed\nabc\t9\n01\t1.0\n2\t2.0\n1\t1.5\n");
    LogCapture log;
    RunInit();
    // Four rows make three records: "abc" does not parse and goes under 0, "01" and "1" share the
    // key 1, and "2" has its own.
    EXPECT_EQ(RefProduct::cacheMap.Count(), 3u);
    EXPECT_EQ(Must(RefProduct::GetRef(0)).Speed, 9.0f);
    EXPECT_EQ(Must(RefProduct::GetRef(1)).Speed, 1.5f);
    // The unparsable key is accepted as 0 without a cell error for this table.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "表\"RefProduct\""));
    // The count is that of the records kept, 3, not of the 4 rows read.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<product> end !!! cnt:3"));
}

TEST_F(RefDataFolder, MalformedTablesLoadWhatTheyCan) {
    Write("floor", "floors\r\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tMachineName\tDesc\r\n"
                   "1\t1\t3\t0\tStone\tSawmill\tSaws logs.\r\nbroken\r\n2\t1\r\n");
    // The length 16 is needed because the bytes include NULs, where a plain literal would end; it
    // is the NUL that makes the parser refuse the text.
    Write("units", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    Write("world", "only a title");
    LogCapture log;
    EXPECT_TRUE(RunInit());
    // Only the single-cell row is lost. The unknown enum name costs one field, not its record.
    ASSERT_EQ(RefFloor::cacheMap.Count(), 2u);
    EXPECT_EQ(Must(RefFloor::GetRef(1)).FactoryType, FactoryType{});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "字段名FactoryType:填写错误 FactoryType枚举不存在Stone这个值"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "这是一个空行,表:floor , 行:4"));
    // Row 2 ends before GrindRate, so the field reads as an empty cell, which is 0.
    EXPECT_EQ(Must(RefFloor::GetRef(2)).GrindRate, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a text table (NUL byte found), name: units"));
    EXPECT_TRUE(RefWorld::cacheMap.Empty());
}

TEST_F(RefDataFolder, LookupsOfAbsentIdsLogTheKindsMessage) {
    // Init runs before the capture starts, so its own errors about missing files are not among the
    // six lines expected below.
    RunInit();
    LogCapture log;
    EXPECT_EQ(RefFloor::GetRef(99), nullptr);
    EXPECT_EQ(RefAchievement::GetRef(5), nullptr);
    EXPECT_EQ(RefPlatform::GetRef(1), nullptr);
    EXPECT_EQ(RefSign::GetRef(1), nullptr);
    EXPECT_EQ(RefTask::GetRef(3), nullptr);
    // This kind is looked up by text instead of a number, and the key appears in its message in
    // the same way.
    EXPECT_EQ(RefLanguage::GetRef(std::string("Hello")), nullptr);
    const std::vector<std::string> expected = {"error RefFloor key:99",   "error RefAchievement key:5",
                                               "error RefPlatform key:1", "error RefSign key:1",
                                               "error RefTask key:3",     "error RefLanguage key:Hello"};
    // Equal sizes mean one line for each failed lookup, and they keep the loop below within both
    // lists.
    ASSERT_EQ(log.Lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Lines()[i].text, expected[i]);
        EXPECT_EQ(log.Lines()[i].level, LogLevel::Error);
    }
}

TEST_F(RefDataFolder, TablesOutsideTheLoadListStayEmptyEvenWhenTheirFilesExist) {
    Write("platform", "p\nIndex\tCtrlRoomType\tDefaultLv\tMaxLv\tIconStr\tDesc\n1\tPlatform\t1\t3\ti\td\n");
    Write("task", "t\nTaskId\tTaskType\tCondition\n1\tSignInDay\t1\n");
    RunInit();
    // The platform and task files are in place with valid rows, so empty maps mean that Init goes
    // by its load list and not by the files in the folder.
    EXPECT_TRUE(RefPlatform::cacheMap.Empty());
    EXPECT_TRUE(RefTask::cacheMap.Empty());
    EXPECT_TRUE(RefSign::cacheMap.Empty());
    EXPECT_EQ(RefDataMgr::Tables().size(), 16u);
}

TEST_F(RefDataFolder, LoadGenericLoadsOneTableAndSaysSo) {
    Write("product", "speeds\nLv\tSpeed\n1\t0.55\n");
    LogCapture log;
    // Called directly instead of through a coroutine. The record is looked up right afterwards, so
    // the table has to be filled by the time this returns.
    RefDataMgr::LoadGeneric(RefTableLoadOf<RefProduct>());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<product> start ..."));
    EXPECT_EQ(RefDataMgr::pendings, 0);
    EXPECT_FLOAT_EQ(Must(RefProduct::GetRef(1)).Speed, 0.55f);
}

} // namespace
