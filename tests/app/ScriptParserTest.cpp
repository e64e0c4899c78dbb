/*
 * Feeds script text to ParseScript and checks the two results it can give: the commands with their
 * line numbers, or one error with its line and no commands. Two tables hold the grammar, one of
 * lines that must be read and one of lines that must be refused. The other tests cover line
 * counting, the length limit and stray bytes.
 */
#include "app/script/ScriptParser.h"

#include <gtest/gtest.h>
#include <string>

using script::CommandKind;
using script::ParseScript;

namespace {

// One script line and the complete command it must give. Fields the command does not use are
// expected empty, zero or false, so a stray value left by the parser fails too.
struct GoodLine {
    const char* line;
    CommandKind kind;
    const char* path;
    const char* text;
    // The length of a wait, hold or drag, or the timeout of waitfor, which is 10 when the line
    // gives none.
    double seconds;
    // The position for tapat and the offset for drag, in pixels; an offset may be negative.
    glm::vec2 vector;
    bool active;
};

TEST(ScriptParserTest, ReadsEveryCommand) {
    // A '#' starts a comment after most commands, as in the quit row, but belongs to the text of
    // expect: "expect A #1" looks for "#1". Quotes are taken off a path, so the expected path has
    // none.
    const GoodLine cases[] = {
        {"wait 1.5", CommandKind::Wait, "", "", 1.5, {}, false},
        {"wait 0", CommandKind::Wait, "", "", 0.0, {}, false},
        {"waitfor MainWindow/Root/Bottom",
         CommandKind::WaitFor,
         "MainWindow/Root/Bottom",
         "",
         10.0,
         {},
         false},
        {"waitfor A 2.5", CommandKind::WaitFor, "A", "", 2.5, {}, false},
        {"tap Launch/musicBg", CommandKind::Tap, "Launch/musicBg", "", 0.0, {}, false},
        // Names with spaces are written in double quotes.
        {"tap \"W/Root/Group/group01 (1)/btn\"",
         CommandKind::Tap,
         "W/Root/Group/group01 (1)/btn",
         "",
         0.0,
         {},
         false},
        {"expect \"A/b c\" Lv.2", CommandKind::Expect, "A/b c", "Lv.2", 0.0, {}, false},
        {"tapat 10 20.5", CommandKind::TapAt, "", "", 0.0, {10.0f, 20.5f}, false},
        {"hold A/B 0.6", CommandKind::Hold, "A/B", "", 0.6, {}, false},
        {"drag Joystick -40 25 0.5", CommandKind::Drag, "Joystick", "", 0.5, {-40.0f, 25.0f}, false},
        {"drag Joystick 40 0 0", CommandKind::Drag, "Joystick", "", 0.0, {40.0f, 0.0f}, false},
        {"back", CommandKind::Back, "", "", 0.0, {}, false},
        // The text runs to the end of the line, inner spaces and '#' kept, outer blanks dropped.
        {"expect A/Label  Level 3 # of 10  ",
         CommandKind::Expect,
         "A/Label",
         "Level 3 # of 10",
         0.0,
         {},
         false},
        {"expect A #1", CommandKind::Expect, "A", "#1", 0.0, {}, false},
        {"expect A 简体中文", CommandKind::Expect, "A", "简体中文", 0.0, {}, false},
        {"expect-active Launch true", CommandKind::ExpectActive, "Launch", "", 0.0, {}, true},
        {"expect-active Launch false # hidden", CommandKind::ExpectActive, "Launch", "", 0.0, {}, false},
        {"screenshot out/main.png", CommandKind::Screenshot, "", "out/main.png", 0.0, {}, false},
        {"save", CommandKind::Save, "", "", 0.0, {}, false},
        {"  quit\t# the end", CommandKind::Quit, "", "", 0.0, {}, false},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = ParseScript(c.line);
        // Stops this test on a refused line, before commands[0] is read from an empty list.
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        ASSERT_EQ(parsed.commands.size(), 1u);
        const auto& command = parsed.commands[0];
        EXPECT_EQ(command.kind, c.kind);
        // Each source is a single line, and lines count from 1.
        EXPECT_EQ(command.line, 1);
        EXPECT_EQ(command.path, c.path);
        EXPECT_EQ(command.text, c.text);
        EXPECT_DOUBLE_EQ(command.seconds, c.seconds);
        EXPECT_EQ(command.vector, c.vector);
        EXPECT_EQ(command.active, c.active);
    }
}

TEST(ScriptParserTest, SkipsCommentsAndBlankLinesAndCountsLinesAsAnEditorDoes) {
    const auto parsed = ParseScript("\xEF\xBB\xBF# setup\r\n\r\n   \n\twait 1\r\n# done\nsave");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].line, 4);
    EXPECT_EQ(parsed.commands[1].line, 6);
    // An empty script is valid, not an error.
    EXPECT_TRUE(ParseScript("").Ok());
}

// A source that must be refused, with the place and reason to report.
struct BadLine {
    // A std::string and not a plain pointer, because one row holds a zero byte that would end a C
    // string early.
    std::string source;
    int line;
    // Only the start of the message; the parser may say more after it.
    const char* message;
};

TEST(ScriptParserTest, RefusesBadLinesWithTheLineAndTheReason) {
    // Wait and drag accept 0 seconds, hold and waitfor do not. Syntax is judged before range:
    // "1e7" is a number, 10000000, and so is refused as above 1000000, while "nan" and "inf" are
    // not numbers at all. Command names and true or false are matched with their case. The last
    // two rows have eleven words, more than any command takes, and must still get the usual
    // message for their command.
    const BadLine cases[] = {
        {"jump A", 1,
         "unknown command 'jump' (commands: wait, waitfor, tap, tapat, hold, drag, back, expect, "
         "expect-active, screenshot, save, quit)"},
        {"Tap A", 1, "unknown command 'Tap'"},
        {"wait", 1, "expected wait SECONDS"},
        {"wait 1 2", 1, "expected wait SECONDS"},
        {"wait x", 1, "wait 'x' is not a number"},
        {"wait 1,5", 1, "wait '1,5' is not a number"},
        {"wait -1", 1, "wait '-1' must be from 0 to 1000000 seconds"},
        {"wait nan", 1, "wait 'nan' is not a number"},
        {"wait inf", 1, "wait 'inf' is not a number"},
        {"wait 1e7", 1, "wait '1e7' must be from 0 to 1000000 seconds"},
        {"waitfor", 1, "expected waitfor PATH [TIMEOUT]"},
        {"waitfor A 0", 1, "timeout '0' must be above 0 to 1000000 seconds"},
        {"waitfor A 1 2", 1, "expected waitfor PATH [TIMEOUT]"},
        {"tap", 1, "expected tap PATH"},
        {"tap A B", 1, "expected tap PATH"},
        {"tap /A", 1, "bad node path '/A'"},
        {"tap A/", 1, "bad node path 'A/'"},
        {"tap A//B", 1, "bad node path 'A//B'"},
        {"tap \"A/b c", 1, "a double quote is not closed"},
        {"tap \"\"", 1, "empty node path"},
        {"tapat 10", 1, "expected tapat X Y"},
        {"tapat ten 10", 1, "x 'ten' is not a pixel position"},
        {"tapat 10 1e9", 1, "y '1e9' is not a pixel position"},
        {"hold A", 1, "expected hold PATH SECONDS"},
        {"hold A 0", 1, "hold '0' must be above 0 to 1000000 seconds"},
        {"drag A 1 2", 1, "expected drag PATH DX DY SECONDS"},
        {"drag A 1 y 1", 1, "dy 'y' is not a pixel position"},
        {"drag A 1 2 -1", 1, "drag '-1' must be from 0 to 1000000 seconds"},
        {"back now", 1, "expected back"},
        {"expect A", 1, "expected expect PATH TEXT"},
        {"expect A   ", 1, "expected expect PATH TEXT"},
        {"expect-active A", 1, "expected expect-active PATH true|false"},
        {"expect-active A yes", 1, "expect-active takes true or false, not 'yes'"},
        {"expect-active A True", 1, "expect-active takes true or false, not 'True'"},
        {"screenshot shot.jpg", 1, "screenshot file 'shot.jpg' must end in .png"},
        {"screenshot .png", 1, "screenshot file '.png' must end in .png"},
        {"save now", 1, "expected save"},
        {"quit 0", 1, "expected quit"},
        {"wait 1\nwait 2\ntap", 3, "expected tap PATH"},
        {"wait 1\nwait\x01 1", 2, "line holds a control character"},
        {std::string("tap A\0B", 7), 1, "line holds a control character"},
        {"expect A \xC3", 1, "line is not valid UTF-8"},
        {"expect A \xC0\xAF", 1, "line is not valid UTF-8"},     // overlong '/'
        {"expect A \xED\xA0\x80", 1, "line is not valid UTF-8"}, // a surrogate
        {"expect A \xF4\x90\x80\x80", 1, "line is not valid UTF-8"},
        {"a b c d e f g h i j k", 1, "unknown command 'a'"},
        {"drag A 1 2 3 4 5 6 7 8 9", 1, "expected drag PATH DX DY SECONDS"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.source);
        const auto parsed = ParseScript(c.source);
        EXPECT_FALSE(parsed.Ok());
        EXPECT_EQ(parsed.errorLine, c.line);
        // Searching backwards from position 0 tests for a prefix, so the 'Tap' row can leave out
        // the list of commands that follows.
        EXPECT_EQ(parsed.error.rfind(c.message, 0), 0u) << parsed.error;
        EXPECT_TRUE(parsed.commands.empty()); // nothing of a bad file runs
    }
}

TEST(ScriptParserTest, RefusesOverlongLinesAndSurvivesArbitraryBytes) {
    const auto parsed = ParseScript("wait 1\nexpect A " + std::string(script::MAX_LINE_BYTES, 'x'));
    EXPECT_EQ(parsed.errorLine, 2);
    EXPECT_EQ(parsed.error, "line is longer than 4096 bytes");

    // Every byte in every position of a short line: refused or read, never a crash.
    for (int b = 0; b < 256; ++b)
        for (const char* base : {"tap A", "wait 1", "expect A B", "drag A 1 2 3"})
            for (size_t at = 0; at <= std::char_traits<char>::length(base); ++at) {
                // The position runs up to and including the length, so the byte is also tried
                // after the last character: "tap A" gets 6 places.
                std::string line = base;
                // The form with a count inserts a zero byte like any other.
                line.insert(at, 1, static_cast<char>(b));
                const auto result = ParseScript(line);
                EXPECT_TRUE(result.Ok() || !result.error.empty());
            }
}

} // namespace
