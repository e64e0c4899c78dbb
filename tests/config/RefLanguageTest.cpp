// Translated texts: lookup language, fallbacks, line breaks and formats.

#include "config/RefLanguage.h"
#include "config/CompositeFormat.h"
#include "config/D2TableMgr.h"
#include "config/SystemLanguageCode.h"
#include "core/BroadcastCallBack.h"
#include "core/Send.h"
#include "core/Subscriptions.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemLanguage.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Each test calls Load with a device tag first, so the table is read again and the language
// follows that tag instead of the machine running the test.
class LanguageTable : public testing::Test {
protected:
    void Load(const std::string& deviceTag) {
        engine::SystemLanguage::Override(deviceTag);
        // Five data rows follow the title and the column names. "\\n" puts a backslash and an n
        // into the cell, not a line break, which would end the row. The Untranslated row has an
        // empty CN cell on purpose, for the fallback test.
        const D2Table table = D2TableMgr::LoadTableByText(
            "language",
            "texts\nKey\tCN\nNot much cash\t现金不足\nLine\\nbreak\t第一行\\n第二行\nUntranslated\t\n"
            "Get {0} Cash!\t获得{0}现金！\nStage {0} - {1}\t阶段 {0} - {1}\n",
            2, 3);
        D2TableMgr::LoadByTable<RefLanguage>(table, "language");
    }
    // The override outlives the fixture object, so it is cleared for whichever test runs next.
    void TearDown() override { engine::SystemLanguage::Override(""); }
};

TEST_F(LanguageTable, EnglishDeviceShowsTheKeys) {
    Load("en");
    EXPECT_EQ(RefLanguage::CurLang(), SystemLanguageCode::ENGLISH);
    EXPECT_EQ(RefLanguage::GetValue("Not much cash"), "Not much cash");
    // The lookup key still holds the two characters backslash and n; the returned text holds a
    // real line break.
    EXPECT_EQ(RefLanguage::GetValue("Line\\nbreak"), "Line\nbreak");
}

TEST_F(LanguageTable, ChineseDeviceShowsTheCnColumn) {
    Load("zh");
    EXPECT_EQ(RefLanguage::CurLang(), SystemLanguageCode::CHINESE_SIMPLIFIED);
    EXPECT_EQ(RefLanguage::GetValue("Not much cash"), "现金不足");
    EXPECT_EQ(RefLanguage::GetValue("Line\\nbreak"), "第一行\n第二行");
    RefLanguage::CurLang(SystemLanguageCode::CHINESE);
    EXPECT_EQ(RefLanguage::GetValue("Not much cash"), "现金不足");
    // The CN column serves CHINESE and CHINESE_SIMPLIFIED but not CHINESE_TRADITIONAL, which gets
    // the key back.
    RefLanguage::CurLang(SystemLanguageCode::CHINESE_TRADITIONAL);
    EXPECT_EQ(RefLanguage::GetValue("Not much cash"), "Not much cash");
}

TEST_F(LanguageTable, RowWithoutChineseFallsBackToEnglish) {
    Load("zh");
    EXPECT_EQ(RefLanguage::GetValue("Untranslated"), "Untranslated");
}

TEST_F(LanguageTable, UnknownKeyIsShownAsItIsAndLogged) {
    Load("en");
    // Capturing starts after Load because loading writes its own Info lines, which would spoil the
    // count of one below.
    LogCapture log;
    EXPECT_EQ(RefLanguage::GetValue("No such text"), "No such text");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "error RefLanguage key:No such text"));
    // An empty key returns an empty text and logs nothing, so the line count stays at one.
    EXPECT_EQ(RefLanguage::GetValue(""), "");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(LanguageTable, GetValueParamFormatsTheTranslation) {
    Load("zh");
    EXPECT_EQ(RefLanguage::GetValueParam("Get {0} Cash!", {"1.50K"}), "获得1.50K现金！");
    EXPECT_EQ(RefLanguage::GetValueParam("Stage {0} - {1}", {0, "MAX"}), "阶段 0 - MAX");
    // This key has no row, yet the fallback text goes through the formatter too, so {0} becomes
    // 2.5.
    EXPECT_EQ(RefLanguage::GetValueParam("Missing {0}", {2.5}), "Missing 2.5");
}

// The language is set once per row rather than once per table: five rows give five messages, five
// log lines and five cached entries. Listeners must therefore cope with repeated announcements
// while the table is still loading.
TEST_F(LanguageTable, EveryLoadedRowSetsTheLanguageAndAnnouncesIt) {
    struct Counter {
        int count = 0;
        void OnLangChange(MsgArgs) { ++count; }
    } counter;
    Subscriptions subscriptions;
    subscriptions.Add<&Counter::OnLangChange>(SendType::LangChange, &counter);
    LogCapture log;
    Load("de");
    // Stops the counting before the checks, so the count covers the load alone.
    subscriptions.Clear();
    EXPECT_EQ(counter.count, 5);
    EXPECT_EQ(log.Count(LogLevel::Info, "Set Language :German"), 5u);
    EXPECT_EQ(RefLanguage::cacheMap.Count(), 5u);
}

TEST(CompositeFormat, PlaceholdersBracesAndMistakes) {
    LogCapture log;
    EXPECT_EQ(FormatComposite("{0}/{1}", {3, 10}), "3/10");
    EXPECT_EQ(FormatComposite("{1}{0}{1}", {"a", "b"}), "bab");
    // Doubled braces give literal ones, so {{0}} prints {0} and takes no argument.
    EXPECT_EQ(FormatComposite("{{0}} is {0}", {7}), "{0} is 7");
    // A format such as F2 or a width such as 5 is accepted but has no effect: 1.5 is printed
    // plainly both times.
    EXPECT_EQ(FormatComposite("{0:F2} {0,5}", {1.5f}), "1.5 1.5");
    EXPECT_EQ(FormatComposite("+{0}%", {int64_t{-15}}), "+-15%");
    EXPECT_TRUE(log.Lines().empty());
    // One mistake leaves the whole text as it was, with an error logged instead of an exception.
    // Here index 2 has no argument and the last brace is never closed.
    EXPECT_EQ(FormatComposite("{2} and {", {1}), "{2} and {");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FormatComposite"));
}

struct TagCase {
    const char* tag;
    int code;
};

class LanguageTags : public testing::TestWithParam<TagCase> {};

TEST_P(LanguageTags, MapToSystemLanguageCodes) {
    EXPECT_EQ(SystemLanguageCode::FromTag(GetParam().tag), GetParam().code);
}

// Both separators are covered, as in zh_TW and zh-Hant. A tag that is unknown or empty maps to 42.
INSTANTIATE_TEST_SUITE_P(Tags, LanguageTags,
                         testing::Values(TagCase{"en", 10}, TagCase{"zh", 40}, TagCase{"zh_CN", 40},
                                         TagCase{"zh_TW", 41}, TagCase{"zh-Hant", 41}, TagCase{"de", 15},
                                         TagCase{"fr", 14}, TagCase{"ja", 22}, TagCase{"nl", 9},
                                         TagCase{"xx", 42}, TagCase{"", 42}),
                         [](const testing::TestParamInfo<TagCase>& param) {
                             // GoogleTest wants unique, non-empty names of letters, digits and
                             // underscores. The tags include an empty one and one with a hyphen,
                             // so the index is used.
                             return "case" + std::to_string(param.index);
                         });

TEST(SystemLanguageCodes, NamesFollowThePlatformList) {
    EXPECT_EQ(SystemLanguageCode::Name(6), "Chinese");
    EXPECT_EQ(SystemLanguageCode::Name(10), "English");
    EXPECT_EQ(SystemLanguageCode::Name(40), "ChineseSimplified");
    EXPECT_EQ(SystemLanguageCode::Name(41), "ChineseTraditional");
    EXPECT_EQ(SystemLanguageCode::Name(39), "Vietnamese");
    EXPECT_EQ(SystemLanguageCode::Name(99), "Unknown");
}

} // namespace
