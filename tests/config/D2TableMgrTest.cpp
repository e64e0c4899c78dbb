// The table text parser on well-formed and malformed texts.

#include "config/D2TableMgr.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;

namespace {

D2Table Parse(const std::string& text) {
    return D2TableMgr::LoadTableByText("t", text, 2, 3);
}

// Reads the keys in the order the table stores its rows, so comparing the result checks the order
// as well as the set.
std::vector<std::string> Keys(const D2Table& table) {
    std::vector<std::string> keys;
    for (const auto& row : table.Rows())
        keys.push_back(row.key);
    return keys;
}

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<std::string> keys; // row keys in order
    const char* error;             // fragment of an expected error line, or nullptr for none
};

class ParseCases : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCases, KeepsTheRowsItCanAndReportsTheRest) {
    const ParseCase& c = GetParam();
    // The capture must exist before Parse runs, or the lines logged while parsing would be missed.
    LogCapture log;
    const D2Table table = Parse(c.text);
    EXPECT_EQ(Keys(table), c.keys);
    // The empty fragment matches any error line, so a case with a null error fails on the first
    // error of any kind. The streamed front() is evaluated only when that check fails, and then
    // there is at least one line to show.
    if (c.error)
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << "expected error containing: " << c.error;
    else
        EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << "unexpected error: " << log.Lines().front().text;
}

// The lambda at the end names each test after its case, so the names must be unique. Error line
// numbers count the title as 1: in single_cell_row_rejected the header is 2, the row "1" is 3 and
// "lonely" is 4. The binary case passes the length 16 because a plain literal would end at its NUL
// byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseCases,
    testing::Values(
        ParseCase{"plain", "title\nId\tA\n1\tx\n2\ty\n", {"1", "2"}, nullptr},
        ParseCase{"no_trailing_newline", "title\nId\tA\n1\tx", {"1"}, nullptr},
        ParseCase{"empty_text", "", {}, nullptr}, ParseCase{"title_only", "just a title", {}, nullptr},
        ParseCase{"blank_lines_dropped", "title\n\n\nId\tA\n\n1\tx\n\n\n2\ty\n", {"1", "2"}, nullptr},
        ParseCase{
            "crlf_blank_lines_dropped", "title\r\n\r\nId\tA\r\n1\tx\r\n\r\n2\ty\r\n", {"1", "2"}, nullptr},
        // A whitespace-only line still takes a number: here it is line 2, so no header is read.
        ParseCase{"whitespace_line_takes_header_slot",
                  "title\n   \t \nId\tA\n1\tx\n",
                  {},
                  "ParseTable fieldCnt null(fieldLine: 2), name: t"},
        ParseCase{"whitespace_line_between_rows", "title\nId\tA\n1\tx\n \t \n2\ty\n", {"1", "2"}, nullptr},
        ParseCase{"single_cell_row_rejected",
                  "title\nId\tA\tB\n1\tx\ty\nlonely\n2\tz\tw\n",
                  {"1", "2"},
                  "这是一个空行,表:t , 行:4"},
        ParseCase{"single_cell_rows_of_single_column_table", "title\nId\nA\nB\n", {"A", "B"}, nullptr},
        ParseCase{"short_row_accepted", "title\nId\tA\tB\tC\n1\tx\n", {"1"}, nullptr},
        ParseCase{"duplicate_key_later_kept",
                  "title\nId\tA\n1\tfirst\n2\tx\n1\tsecond\n",
                  {"1", "2"},
                  "ParseTable repeated row key 1, name: t, line: 5"},
        ParseCase{"binary_content", std::string("title\nId\tA\n1\t\0\x01\x02", 16), {}, "not a text table"},
        ParseCase{"byte_order_mark", "\xEF\xBB\xBFtitle\nId\tA\n1\tx\n", {"1"}, nullptr},
        ParseCase{"utf8_cells", "标题\nKey\tCN\nHello\t你好\n", {"Hello"}, nullptr}),
    [](const testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

TEST(D2TableMgr, CrlfTextParsesLikeLfText) {
    const std::string lf = "title\nId\tName\tValue\n1\tA\t10\n\n2\t B \t 20 \n";
    std::string crlf;
    for (char c : lf) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    const D2Table a = Parse(lf);
    const D2Table b = Parse(crlf);
    // These two checks are fatal because the loop below indexes both tables by a's count.
    ASSERT_EQ(a.Count(), 2u);
    ASSERT_EQ(a.Count(), b.Count());
    EXPECT_EQ(a.fields, b.fields);
    for (size_t i = 0; i < a.Count(); ++i) {
        EXPECT_EQ(a.Rows()[i].key, b.Rows()[i].key);
        EXPECT_EQ(a.Rows()[i].cells, b.Rows()[i].cells);
        EXPECT_EQ(a.Rows()[i].textLine, b.Rows()[i].textLine);
    }
    // Value is the last column, where a "\r" left on the line would show. The cell " 20 \r" has to
    // come back as "20".
    EXPECT_EQ(*b.Find("2").value().Get("Value"), "20");
}

TEST(D2TableMgr, CellsAreTrimmedMissingOnesEmptyAndExtraOnesIgnored) {
    const D2Table table = Parse("title\n Id \t Name \tValue\n7\t  padded  \n8\ta\tb\tc\td\n");
    EXPECT_EQ(table.fields, (std::vector<std::string>{"Id", "Name", "Value"}));
    const auto row = table.Find("7");
    ASSERT_TRUE(row);
    EXPECT_EQ(*row->Get("Name"), "padded");
    EXPECT_EQ(*row->Get("Value"), "");
    // A column the header lacks gives no value, while a declared column that the row is too short
    // for gives an empty string, as Value does for row 7.
    EXPECT_FALSE(row->Get("Missing").has_value());
    // Row 8 holds five cells under three columns, so "c" and "d" are dropped.
    EXPECT_EQ(table.Find("8").value().Cells().size(), 3u);
}

TEST(D2TableMgr, LaterColumnOfTheSameNameWins) {
    const D2Table table = Parse("title\nId\tA\tA\n1\tleft\tright\n");
    EXPECT_EQ(*table.Find("1").value().Get("A"), "right");
}

TEST(D2TableMgr, RowKeyIsTheFirstCellAsWritten) {
    const D2Table table = Parse("title\nId\tA\n 5 \tx\n");
    // The key keeps its spaces, so the lookup has to pass them too; the same cell read through Get
    // is trimmed to "5".
    EXPECT_TRUE(table.Find(" 5 "));
    EXPECT_EQ(*table.Find(" 5 ").value().Get("Id"), "5");
}

TEST(D2TableMgr, LineNumbersCountDroppedAndSkippedLinesAsTheRuleSays) {
    // Empty lines are dropped before numbering; a whitespace-only line keeps its number.
    const D2Table table = Parse("title\n\nId\tA\n  \n1\tx\n\n2\ty\n");
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Rows()[0].textLine, 4);
    EXPECT_EQ(table.Rows()[1].textLine, 5);
}

TEST(D2TableMgr, MissingAssetGivesAnEmptyTableWithoutParsing) {
    LogCapture log;
    const D2Table table = D2TableMgr::LoadTable(nullptr, 2, 3);
    EXPECT_TRUE(table.Empty());
    // No line of any level is allowed here, not just no errors.
    EXPECT_TRUE(log.Lines().empty());
}

// The lines repeat in threes: a lone "x", which is rejected in a three-column table, a line of
// tabs only, and a repeated key "1". The lone cells alone make 6667 of the 20000 lines.
TEST(D2TableMgr, LargeGarbageTextTerminates) {
    std::string text = "title\nId\tA\tB\n";
    for (int i = 0; i < 20000; ++i)
        text += (i % 3 == 0) ? "x\n" : (i % 3 == 1) ? "\t\t\t\t\n" : "1\t2\n";
    LogCapture log;
    const D2Table table = Parse(text);
    EXPECT_LE(table.Count(), 2u); // "1" and "" are the only distinct keys
    EXPECT_GT(log.Count(LogLevel::Error, "这是一个空行"), 0u);
}

} // namespace

namespace {

// A header of very many columns made every row as wide: the columns are bounded, the rest of the
// header is reported, and the rows' work stays proportional to what they hold.
TEST(D2TableMgr, AHeaderOfVeryManyColumnsIsCutToTheBound) {
    std::string text = "title\nId";
    // Every added name is different, so no column hides another and only the bound can shorten the
    // header.
    for (size_t i = 0; i < 200000; ++i)
        text += "\tC" + std::to_string(i);
    text += "\n";
    for (int i = 0; i < 5000; ++i)
        text += std::to_string(i) + "\tx\n";
    LogCapture log;
    const D2Table table = Parse(text);
    EXPECT_EQ(table.fields.size(), D2TableMgr::MAX_COLUMNS);
    EXPECT_EQ(table.Count(), 5000u);
    // One error for the whole header, not one for each of the 5000 rows under it.
    EXPECT_EQ(log.Count(LogLevel::Error, "columns"), 1u);
    ASSERT_NE(table.Find("7"), std::nullopt);
    // C0 is the second column, well before the cut, so its cells must still be found by name.
    EXPECT_EQ(table.Find("7")->Get("C0"), "x");
}

// Cells past the header's count are ignored whatever their number.
TEST(D2TableMgr, ARowOfVeryManyCellsKeepsItsColumns) {
    // The first row has 2 + 1048576 cells under two columns; the row after it shows that parsing
    // goes on normally past the long line.
    std::string text = "title\nId\tA\n1\tx" + std::string(1 << 20, '\t') + "\n2\ty\n";
    const D2Table table = Parse(text);
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Find("1")->Get("A"), "x");
}

} // namespace
