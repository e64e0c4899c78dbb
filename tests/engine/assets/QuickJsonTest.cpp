// The quick JSON reader gives exactly nlohmann's document (kinds, values, the last repeated key)
// for what it takes, and refuses what it leaves to nlohmann, errors above all.

#include "engine/assets/QuickJson.h"
#include "support/SameJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using nlohmann::json;

namespace {

using testing_support::SameJson;

TEST(QuickJsonTest, ReadsWhatNlohmannReadsTheSameWay) {
    // The long integers sit on both sides of the 64-bit limits: 18446744073709551615 is the
    // largest unsigned value, and one more has to become a double, as in nlohmann. The repeated
    // keys go both ways, a number replaced by an object and an object by a number.
    const char* cases[] = {
        "true",
        "false",
        "null",
        " \t\r\n{} ",
        "[]",
        "\"\"",
        R"({"name": "Tree", "children": [{"name": "trunk", "active": false}], "tag": null})",
        R"(["a\"b", "back\\slash", "\/", "\b\f\n\r\t", "\u00e9\u4e2d", "\ud83d\ude00", "nul\u0000l"])",
        "[0, -0, 1, -1, 7, 1.5, -1.5e3, 1E+2, 1e-2, 0.1, 2.5E-3, -0.0, 123.456e7]",
        "[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
        "123456789012345678901234567890",
        R"({"a": 1, "a": {"b": [2]}})",
        R"({"a": {"b": 1}, "a": 3})",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
        R"({"position": [0, 1.0, -6.9], "size": [11.4, 0.3, 0.96], "color": "#A0703C"})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        json quick;
        ASSERT_TRUE(engine::ReadQuickJson(text, quick));
        // A plain == takes 1 and 1.0 as equal, so it could not show a number read as the wrong
        // kind.
        EXPECT_TRUE(SameJson(quick, json::parse(text))) << quick.dump();
    }
}

TEST(QuickJsonTest, RefusesWhatItLeavesToNlohmann) {
    struct Case {
        const char* name;
        std::string text;
        // False marks text that is no valid JSON for either reader. True marks valid text that the
        // quick reader merely leaves to nlohmann, such as a byte-order mark or nesting one level
        // past its limit.
        bool nlohmannReadsIt;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"unclosed object", "{\"a\": 1", false},
        {"trailing comma", "[1,]", false},
        {"missing colon", "{\"a\" 1}", false},
        {"unquoted key", "{a: 1}", false},
        {"leading zero", "01", false},
        {"bare point", "1.", false},
        {"point first", ".5", false},
        {"lone minus", "-", false},
        {"plus sign", "+1", false},
        {"cut literal", "tru", false},
        {"control character", "\"a\x01\"", false},
        {"unknown escape", "\"\\x\"", false},
        {"lone high surrogate", "\"\\ud800\"", false},
        {"lone low surrogate", "\"\\udc00\"", false},
        {"short hex", "\"\\u12\"", false},
        {"two documents", "1 2", false},
        {"comment", "/* c */ 1", false},
        {"past a double", "1e400", false},
        {"nested too deep",
         std::string(engine::QUICK_JSON_MAX_DEPTH + 1, '[') +
             std::string(engine::QUICK_JSON_MAX_DEPTH + 1, ']'),
         true},
        {"byte-order mark", "\xEF\xBB\xBF{}", true},
        {"text outside ASCII", "\"caf\xC3\xA9\"", true},
        {"below a double", "1e-400", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal must leave the output as it was, so the caller never sees half a document.
        json quick = "untouched";
        EXPECT_FALSE(engine::ReadQuickJson(c.text, quick));
        EXPECT_EQ(quick, "untouched");
        // Checks the table's own claim against nlohmann; accept reports bad text as false and does
        // not throw.
        EXPECT_EQ(json::accept(c.text), c.nlohmannReadsIt);
    }
}

// Every file the game ships: the boot's templates all take the quick path, to the same document.
TEST(QuickJsonTest, EveryShippedJsonFileReadsAsNlohmannReadsIt) {
    size_t files = 0, quick = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FF_BUILD_ASSETS_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        SCOPED_TRACE(entry.path().string());
        ++files;
        json document;
        // A byte with its top bit set lies outside ASCII, the one reason for which a shipped file
        // may be refused.
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
        if (engine::ReadQuickJson(text, document)) {
            ++quick;
            EXPECT_TRUE(SameJson(document, json::parse(text)));
        } else {
            EXPECT_FALSE(ascii) << "an ASCII file the quick reader refused";
        }
    }
    // Without this bound, an empty or wrong folder would pass with nothing compared.
    EXPECT_GT(files, 50u);
    // More than half must take the quick path; of 60 files, that means at least 31.
    EXPECT_GT(quick, files / 2);
}

} // namespace
