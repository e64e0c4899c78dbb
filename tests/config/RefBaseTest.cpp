// Typed cell getters, their error messages and value parsing.

#include "config/D2TableMgr.h"
#include "config/RefKind.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;

namespace {

// An unknown name gives -1, which none of the expected numbers below equals, so a missing entry
// fails its check instead of dereferencing null.
template <class E> int ValueOf(std::string_view name) {
    const E* value = FindEnumValue<E>(name);
    return value ? static_cast<int>(*value) : -1;
}

// A minimal record kind for driving the getters. NAME is the table name that the cell errors
// quote, so the expected messages below contain it.
class TestRecord : public RefKind<TestRecord> {
public:
    static constexpr std::string_view NAME = "TestRecord";
    static constexpr std::string_view ASSET = "test";
    static constexpr std::string_view KEY_NAME = "Id";
    static constexpr std::string_view LOOKUP_MESSAGE = "error TestRecord key:";
    int Id = 0;
    void LoadByLine(const D2Row& row, int _line) override {
        // The base call has to come first: it makes this row the current one, which the getters
        // read from. Without a current row, GetInt would report the column as missing and give 0.
        RefBase::LoadByLine(row, _line);
        Id = GetInt("Id");
    }
};

// One row made current, as while a record is being filled.
class CurrentRow : public testing::Test {
protected:
    void Use(const std::string& header, const std::string& row) {
        m_table = D2TableMgr::LoadTableByText("test", "title\n" + header + "\n" + row + "\n", 2, 3);
        ASSERT_EQ(m_table.Count(), 1u);
        m_record.LoadByLine(m_table.RowAt(0), 3);
    }
    // The current row is static state shared by all records, so it is cleared here to keep this
    // test's row from staying current in the next test.
    void TearDown() override { RefBase::ClearData(); }

    D2Table m_table;
    TestRecord m_record;
};

TEST_F(CurrentRow, MissingColumnLogsTheCellErrorAndGivesZeroValues) {
    Use("Id\tOther", "1\tx");
    LogCapture log;
    EXPECT_EQ(m_record.GetInt("Nope"), 0);
    EXPECT_EQ(m_record.GetFloat("Nope"), 0.0f);
    EXPECT_FALSE(m_record.GetBool("Nope"));
    EXPECT_EQ(m_record.GetString("Nope"), "");
    EXPECT_TRUE(m_record.GetList<int>("Nope").empty());
    // Each of the five getters above logs the error once. Nothing follows the final colon because
    // a missing column has no cell text to quote.
    EXPECT_EQ(log.Count(LogLevel::Error, "表\"TestRecord\"：第3行第Nope列数据填写错误: "), 5u);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().front().text, "表\"TestRecord\"：第3行第Nope列数据填写错误: ");
}

TEST_F(CurrentRow, EmptyCellsReadAsZeroValuesSilently) {
    // A one-cell row of a multi-column table is rejected, so give two cells and leave the rest empty.
    Use("Id\tI\tF\tB\tS\tE\tL", "1\t");
    LogCapture log;
    EXPECT_EQ(m_record.GetInt("I"), 0);
    EXPECT_EQ(m_record.GetFloat("F"), 0.0f);
    EXPECT_FALSE(m_record.GetBool("B"));
    EXPECT_EQ(m_record.GetString("S"), "");
    EXPECT_EQ(m_record.GetEnum<MissionType>("E"), MissionType::Null);
    // An empty cell gives the number 0 in whatever enum is asked for; the cast states that without
    // needing a declared name for it.
    EXPECT_EQ(m_record.GetEnum<FactoryType>("E"), static_cast<FactoryType>(0));
    EXPECT_TRUE(m_record.GetList<int>("L").empty());
    // This is the difference from a missing column: the same zero values, but nothing is logged.
    EXPECT_TRUE(log.Lines().empty());
}

struct IntCase {
    const char* cell;
    int value;
};

// Joins the row fixture with a parameter, so that each TEST_P body can call Use with its own cell.
class IntCells : public CurrentRow, public testing::WithParamInterface<IntCase> {};

TEST_P(IntCells, ParseAsDecimalOrZeroWithoutAnError) {
    Use("Id\tV", std::string("1\t") + GetParam().cell);
    // Capturing starts after Use, so only the read of V is judged, not the loading of the row.
    LogCapture log;
    EXPECT_EQ(m_record.GetInt("V"), GetParam().value);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

// After trimming, the whole cell must be one integer with at most one sign. "12abc" gives 0 rather
// than 12, "1.5" is not cut to 1, and 99999999999, which is above the int maximum of 2147483647,
// gives 0 rather than a clamped value.
INSTANTIATE_TEST_SUITE_P(Cells, IntCells,
                         testing::Values(IntCase{"42", 42}, IntCase{"-7", -7}, IntCase{"+7", 7},
                                         IntCase{"  12  ", 12}, IntCase{"1.5", 0}, IntCase{"12abc", 0},
                                         IntCase{"abc", 0}, IntCase{"1,000", 0}, IntCase{"99999999999", 0},
                                         IntCase{"--1", 0}, IntCase{"+-1", 0}),
                         [](const testing::TestParamInfo<IntCase>& param) {
                             // The cells hold characters such as "-" and "." that gtest does not
                             // accept in test names, so the index is used.
                             return "case" + std::to_string(param.index);
                         });

TEST_F(CurrentRow, UnparsableNumberIsReportedAsAWarning) {
    Use("Id\tUnlockTime", "1\t1.5");
    LogCapture log;
    EXPECT_EQ(m_record.GetInt("UnlockTime"), 0);
    // The 0 looks the same as a real 0 to the caller, so the warning with the column and the raw
    // cell is the only trace of a mistyped number.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "column UnlockTime is not an integer (read as 0): 1.5"));
}

TEST_F(CurrentRow, FloatsIgnoreTheProcessLocale) {
    // A comma-decimal locale must not change how "2.5" reads (or make "2,5" a number).
    const bool haveLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    // B must stay unparsable even where the comma is the decimal sign. E is text that the C
    // library's strtof would accept, yet it has to read as 0.
    Use("Id\tA\tB\tC\tD\tE", "1\t2.5\t2,5\t-0.125\t1e3\tnan");
    LogCapture log;
    EXPECT_FLOAT_EQ(m_record.GetFloat("A"), 2.5f);
    EXPECT_EQ(m_record.GetFloat("B"), 0.0f);
    EXPECT_FLOAT_EQ(m_record.GetFloat("C"), -0.125f);
    EXPECT_FLOAT_EQ(m_record.GetFloat("D"), 1000.0f);
    EXPECT_EQ(m_record.GetFloat("E"), 0.0f);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    // setlocale acts on the whole process, so the tests that run later need the C locale back.
    std::setlocale(LC_ALL, "C");
    if (!haveLocale)
        GTEST_LOG_(INFO) << "no comma-decimal locale installed; checked under the C locale only";
}

TEST_F(CurrentRow, BoolsAcceptTrueAndFalseInAnyCaseAndReportAnythingElse) {
    Use("Id\tA\tB\tC\tD", "1\tTrue\tfALSE\tTRUE\tyes");
    LogCapture log;
    EXPECT_TRUE(m_record.GetBool("A"));
    EXPECT_FALSE(m_record.GetBool("B"));
    EXPECT_TRUE(m_record.GetBool("C"));
    // Checked before D is read, because "yes" logs an error.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(m_record.GetBool("D"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "表\"TestRecord\"：第3行第D列数据填写错误: yes"));
}

TEST_F(CurrentRow, StringsComeBackTrimmedAndWhole) {
    Use("Id\tS", "1\t  Reward: {0} profit X{1}  ");
    EXPECT_EQ(m_record.GetString("S"), "Reward: {0} profit X{1}");
}

TEST_F(CurrentRow, EnumsReadByExactDeclaredName) {
    Use("Id\tA\tB\tC\tD", "1\tBoost_x50\tboost_x50\tSigle\t5");
    LogCapture log;
    EXPECT_EQ(m_record.GetEnum<BoostType>("A"), BoostType::Boost_x50);
    // The lookup goes by the spelling declared for the tables, "Sigle", not by the C++ identifier
    // Single.
    EXPECT_EQ(m_record.GetEnum<TipGuideShowType>("C"), TipGuideShowType::Single);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(m_record.GetEnum<BoostType>("B"), BoostType::Boost_x2);
    // back() is the line just logged for B, so this check has to stay ahead of the read of D.
    EXPECT_EQ(log.Lines().back().text,
              "字段名B:填写错误 BoostType枚举不存在boost_x50这个值, 将返回一个默认值");
    // Numbers are not names.
    EXPECT_EQ(m_record.GetEnum<BoostType>("D"), BoostType::Boost_x2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BoostType枚举不存在5这个值"));
}

TEST_F(CurrentRow, EnumFromAMissingColumnLogsBothErrors) {
    Use("Id\tA", "1\tx");
    LogCapture log;
    EXPECT_EQ(m_record.GetEnum<MissionType>("Kind"), MissionType::Null);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "第3行第Kind列数据填写错误"));
    // The second message has nothing where the bad name would stand, because the missing column
    // supplied an empty text to the enum lookup.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "字段名Kind:填写错误 MissionType枚举不存在这个值"));
}

TEST_F(CurrentRow, ListsSplitAtSemicolonsAndReportBadElements) {
    Use("Id\tL\tM\tE", "1\t1;2;;3\t4;x;6\tWood;Nope");
    LogCapture log;
    // The empty element between the two semicolons keeps its place and reads as 0 without an
    // error, so four elements come back.
    EXPECT_EQ(m_record.GetList<int>("L"), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(m_record.GetList<int>("M"), (std::vector<int>{4, 0, 6}));
    // A bad element becomes 0 in its own position, and the error quotes the whole cell rather than
    // just the "x".
    EXPECT_EQ(log.Lines().back().text, "表\"TestRecord\"：第3行第M列数据填写错误: 4;x;6");
    EXPECT_EQ(m_record.GetList<FactoryType>("E"),
              (std::vector<FactoryType>{FactoryType::Wood, FactoryType{}}));
}

TEST(RefBaseList, TextListReportsEmptyTextAndBadElements) {
    LogCapture log;
    // Unlike an empty cell read as a list, an empty text passed to this overload is an error.
    EXPECT_TRUE(RefBase::GetList<int>("", ',').empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "原字符串：为空"));
    EXPECT_EQ(RefBase::GetList<int>("1,2,3", ','), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(RefBase::GetList<std::string>("a|b", '|'), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(RefBase::GetList<int>("1,zz", ','), (std::vector<int>{1, 0}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "字符串转换失败,原字符串为1,zz"));
}

TEST(RefBaseParseValue, ConvertsEveryCellType) {
    // An empty text converts to the type's zero value; no value at all is kept for text that
    // cannot be converted, as in the last four checks.
    EXPECT_EQ(RefBase::ParseValue<std::string>(""), std::string());
    EXPECT_EQ(RefBase::ParseValue<int>(""), 0);
    EXPECT_EQ(RefBase::ParseValue<float>("0"), 0.0f);
    EXPECT_EQ(RefBase::ParseValue<float>(" 2.5 "), 2.5f);
    EXPECT_EQ(RefBase::ParseValue<int>(" 12 "), 12);
    // This is 2^53 + 1, which a double cannot hold, so parsing by way of a double would return a
    // number one lower.
    EXPECT_EQ(RefBase::ParseValue<int64_t>("9007199254740993"), 9007199254740993LL);
    EXPECT_EQ(RefBase::ParseValue<bool>("true"), true);
    EXPECT_EQ(RefBase::ParseValue<ProfitType>("GoldProduct"), ProfitType::GoldProduct);
    // The same word as on the line before, looked up in another enum: the requested type picks the
    // list of names.
    EXPECT_EQ(RefBase::ParseValue<TipGiftType>("GoldProduct"), TipGiftType::GoldProduct);
    EXPECT_FALSE(RefBase::ParseValue<int>("1.0").has_value());
    EXPECT_FALSE(RefBase::ParseValue<bool>("1").has_value());
    EXPECT_FALSE(RefBase::ParseValue<UnLockType>("Diamonds").has_value());
    EXPECT_FALSE(RefBase::ParseValue<float>("inf").has_value());
}

TEST(RefBaseGetters, WithoutACurrentRowEveryColumnIsMissing) {
    TestRecord record;
    // A new record has no row of its own; the getters use the shared one, so that has to be
    // cleared to get the state without a row.
    RefBase::ClearData();
    LogCapture log;
    EXPECT_EQ(record.GetInt("Id"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "列数据填写错误"));
}

// Every enumeration's declared names and numbers, as the tables spell them.
TEST(RefEnums, NamesAndValuesAreTheDeclaredOnes) {
    EXPECT_EQ(ValueOf<FactoryType>("Wood"), 1);
    EXPECT_EQ(ValueOf<BoostType>("Boost_x1000"), 8);
    EXPECT_EQ(ValueOf<CEOSkillType>("FloorTime"), 6);
    EXPECT_EQ(ValueOf<MissionType>("PlayTime"), 100);
    EXPECT_EQ(ValueOf<MissionType>("Earn"), 200);
    EXPECT_EQ(ValueOf<MissionType>("Spend"), 300);
    EXPECT_EQ(ValueOf<UnLockType>("Diamond"), 4);
    EXPECT_EQ(ValueOf<TaskType>("ReliveTimes"), 5);
    EXPECT_EQ(ValueOf<TipGuideType>("Spin"), 7);
    EXPECT_EQ(ValueOf<ProfitType>("FreeCash"), 8);
    EXPECT_EQ(ValueOf<CtrlRoomType>("Harvester"), 1);
    EXPECT_EQ(EnumName(MissionType::ReachFloorAny), "ReachFloorAny");
    // 4 is not a declared MissionType, so its name is empty.
    EXPECT_EQ(EnumName(static_cast<MissionType>(4)), "");
    EXPECT_EQ(EnumTraits<TipGuideShowType>::NAME, "TipGuildShowType");
    // The sizes catch an added or dropped entry that the single-name checks above would not
    // notice.
    EXPECT_EQ(EnumTraits<BoostType>::Values().size(), 9u);
    EXPECT_EQ(EnumTraits<CEOSkillType>::Values().size(), 7u);
    EXPECT_EQ(EnumTraits<ProfitType>::Values().size(), 9u);
    EXPECT_EQ(FindEnumValue<MissionType>("null"), nullptr);
}

} // namespace
