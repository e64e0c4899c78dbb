/*
 * Turns script text into a list of commands, or into one error with its line number. ParseScript
 * cuts the source into lines and checks their length and characters, then hands what is neither
 * blank nor a comment to ParseLine. That splits the line with Words, finds the command in USAGES,
 * checks the argument count and converts the arguments. The helpers return an empty string for
 * success and a message otherwise, and the first message ends the parse. Words are views into the
 * source, which must stay alive until ParseLine has copied what it keeps into the Command.
 */
#include "app/script/ScriptParser.h"

#include "engine/core/NumberText.h"

#include <cmath>
#include <optional>

namespace script {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the line is refused before its bytes are read: a lone
        // 0xC3 has extra = 1, and 0 + 1 >= 1.
        if (i + extra >= s.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits. E2 82 AC starts as 0x2, becomes 0x82 and ends
            // as 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Indexed by the number of continuation bytes. C0 80 decodes to 0 with one such byte,
        // below 0x80, so it is refused as overlong. Entry 0 is not reached, because ASCII bytes
        // continue earlier.
        static constexpr uint32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
        if (cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

struct Line {
    std::vector<std::string_view> words;
    std::string_view rest[8]; // rest[i]: the line from word i on, comment included
    bool unclosedQuote = false;
};

// Splits into words up to a word that starts with '#'. A word in double quotes may hold spaces
// (templates name nodes such as "group01 (1)"); the quotes are not part of it.
Line Words(std::string_view text) {
    Line line;
    size_t i = 0;
    // The limit of eight keeps the index into rest at 7 or below.
    while (i < text.size() && line.words.size() < 8) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i >= text.size())
            break;
        // Set before the comment test, so rest also holds the start of a comment that follows the
        // last word. ParseLine relies on this for expect.
        line.rest[line.words.size()] = text.substr(i);
        if (text[i] == '#')
            break;
        // A quote counts just at the start of a word and there is no escape for it. An empty pair
        // gives an empty word, which CheckPath refuses when it stands for a path.
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) {
                line.unclosedQuote = true;
                break;
            }
            line.words.push_back(text.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !IsSpace(text[i]))
            ++i;
        line.words.push_back(text.substr(start, i - start));
    }
    // Anything beyond eight words is more than any command takes; counted as one more word.
    if (line.words.size() == 8) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i < text.size() && text[i] != '#')
            line.words.push_back(text.substr(i));
    }
    return line;
}

std::string Quote(std::string_view s) {
    std::string quoted(1, '\'');
    quoted += s;
    quoted += '\'';
    return quoted;
}

// Infinities and NaN are refused along with unreadable text, so the range checks in ParseLine
// compare finite values.
std::optional<double> Number(std::string_view word) {
    double value = 0.0;
    if (!engine::ParseDouble(std::string(word), value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string CheckPath(std::string_view path) {
    if (path.empty())
        return "empty node path";
    if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos)
        return "bad node path " + Quote(path) + " (names joined by single '/', no leading or trailing '/')";
    return {};
}

// The argument counts leave out the command name itself.
struct Usage {
    const char* name;
    CommandKind kind;
    const char* usage;
    size_t minArgs;
    size_t maxArgs;
};

// Drives the lookup, the argument count check and the list in the unknown command message. A new
// command needs a row here, and a case in ParseLine's switch if it takes more than a path. The 99
// for expect lets its text have many words; Words returns nine at most.
constexpr Usage USAGES[] = {
    {"wait", CommandKind::Wait, "wait SECONDS", 1, 1},
    {"waitfor", CommandKind::WaitFor, "waitfor PATH [TIMEOUT]", 1, 2},
    {"tap", CommandKind::Tap, "tap PATH", 1, 1},
    {"tapat", CommandKind::TapAt, "tapat X Y", 2, 2},
    {"hold", CommandKind::Hold, "hold PATH SECONDS", 2, 2},
    {"drag", CommandKind::Drag, "drag PATH DX DY SECONDS", 4, 4},
    {"back", CommandKind::Back, "back", 0, 0},
    {"expect", CommandKind::Expect, "expect PATH TEXT", 2, 99},
    {"expect-active", CommandKind::ExpectActive, "expect-active PATH true|false", 2, 2},
    {"screenshot", CommandKind::Screenshot, "screenshot FILE.png", 1, 1},
    {"save", CommandKind::Save, "save", 0, 0},
    {"quit", CommandKind::Quit, "quit", 0, 0},
};

// The command on one line, or the error message.
std::string ParseLine(std::string_view text, Command& out) {
    const Line line = Words(text);
    if (line.unclosedQuote)
        return "a double quote is not closed";
    if (line.words.empty())
        return "expected a command";
    const std::string_view name = line.words.front();
    const Usage* usage = nullptr;
    for (const Usage& u : USAGES)
        if (name == u.name)
            usage = &u;
    if (!usage) {
        std::string known;
        for (const Usage& u : USAGES)
            known += (known.empty() ? "" : ", ") + std::string(u.name);
        return "unknown command " + Quote(name) + " (commands: " + known + ")";
    }
    out.kind = usage->kind;
    size_t args = line.words.size() - 1;
    // For "expect a/b #1", Words stops at '#' with two words, so args is 1, but rest[2] is "#1".
    // Counting it as a second argument lets the line pass the check below.
    if (usage->kind == CommandKind::Expect && args == 1 && !line.rest[2].empty())
        args = 2; // a text that starts with '#'
    if (args < usage->minArgs || args > usage->maxArgs)
        return std::string("expected ") + usage->usage;
    const auto& w = line.words;

    // Writes value only on success. Zero is refused where the command needs a real span of time,
    // as for hold and the timeout of waitfor.
    auto seconds = [&](std::string_view word, const char* what, bool zeroAllowed,
                       double& value) -> std::string {
        const auto n = Number(word);
        if (!n)
            return std::string(what) + " " + Quote(word) + " is not a number";
        if (*n < 0.0 || (!zeroAllowed && *n == 0.0) || *n > MAX_SECONDS)
            return std::string(what) + " " + Quote(word) + " must be " +
                   (zeroAllowed ? "from 0" : "above 0") + " to " +
                   std::to_string(static_cast<long long>(MAX_SECONDS)) + " seconds";
        value = *n;
        return {};
    };
    // Negative values pass, since drag offsets may point left or up. Whether a tapat point lies on
    // the screen is decided at play time, when the screen size is known.
    auto pixels = [&](std::string_view word, const char* what, float& value) -> std::string {
        const auto n = Number(word);
        if (!n || std::fabs(*n) > 1e6)
            return std::string(what) + " " + Quote(word) + " is not a pixel position";
        value = static_cast<float>(*n);
        return {};
    };

    // For the remaining commands with arguments, the first one is a node path. A new command whose
    // first argument is something else must be excluded here. The count check above guarantees
    // that w[1] exists.
    if (usage->minArgs > 0 && usage->kind != CommandKind::Wait && usage->kind != CommandKind::TapAt &&
        usage->kind != CommandKind::Screenshot) {
        out.path = std::string(w[1]);
        if (auto error = CheckPath(w[1]); !error.empty())
            return error;
    }
    switch (usage->kind) {
    case CommandKind::Wait:
        return seconds(w[1], "wait", true, out.seconds);
    case CommandKind::WaitFor:
        // The default stays in place when no timeout is given.
        out.seconds = DEFAULT_WAITFOR_TIMEOUT;
        return args == 2 ? seconds(w[2], "timeout", false, out.seconds) : std::string();
    case CommandKind::TapAt:
        if (auto error = pixels(w[1], "x", out.vector.x); !error.empty())
            return error;
        return pixels(w[2], "y", out.vector.y);
    case CommandKind::Hold:
        return seconds(w[2], "hold", false, out.seconds);
    case CommandKind::Drag:
        if (auto error = pixels(w[2], "dx", out.vector.x); !error.empty())
            return error;
        if (auto error = pixels(w[3], "dy", out.vector.y); !error.empty())
            return error;
        return seconds(w[4], "drag", true, out.seconds);
    // Taken from rest and not from the words, so quotes around the text are kept and become part
    // of what is compared.
    case CommandKind::Expect:
        // The text is the line after the path, as it stands: '#' and inner spaces included.
        out.text = std::string(Trim(line.rest[2]));
        return {};
    case CommandKind::ExpectActive:
        if (w[2] != "true" && w[2] != "false")
            return "expect-active takes true or false, not " + Quote(w[2]);
        out.active = w[2] == "true";
        return {};
    case CommandKind::Screenshot: {
        const std::string_view file = w[1];
        // Five characters is the shortest name with something before the extension: "a.png"
        // passes, ".png" does not. The comparison is case-sensitive, so "a.PNG" is refused.
        if (file.size() < 5 || file.substr(file.size() - 4) != ".png")
            return "screenshot file " + Quote(file) + " must end in .png";
        out.text = std::string(file);
        return {};
    }
    default:
        return {};
    }
}

} // namespace

Script ParseScript(std::string_view source) {
    Script script;
    int number = 0;
    size_t start = 0;
    // Drops the commands read so far, so a failed script cannot be played in part. The line number
    // is at least 1 here, which makes Ok() false.
    auto fail = [&](std::string message) {
        script.commands.clear();
        script.errorLine = number;
        script.error = std::move(message);
    };
    // An empty source gives a valid script without commands. A final newline adds no extra line:
    // for "save\n", start becomes 5, the size, and the loop ends.
    while (start < source.size()) {
        ++number;
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos)
            end = source.size();
        std::string_view text = source.substr(start, end - start);
        start = end + 1;
        // Must come before the control character check, which would refuse the '\r' of a CRLF line
        // end.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        // The mark is valid UTF-8 and not a space, so if left in place it would become part of the
        // first command's name.
        if (number == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") // a byte-order mark from some editors
            text.remove_prefix(3);
        if (text.size() > MAX_LINE_BYTES) {
            fail("line is longer than " + std::to_string(MAX_LINE_BYTES) + " bytes");
            return script;
        }
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // count as control characters. Comment lines go through these checks too, as they are
        // skipped further down.
        for (char c : text)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
                fail("line holds a control character");
                return script;
            }
        if (!ValidUtf8(text)) {
            fail("line is not valid UTF-8");
            return script;
        }
        text = Trim(text);
        if (text.empty() || text.front() == '#')
            continue;
        Command command;
        command.line = number;
        if (auto error = ParseLine(text, command); !error.empty()) {
            fail(std::move(error));
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

} // namespace script
