/*
 * Fills numbered placeholders in a text from a list of arguments already turned into strings. One
 * pass copies plain characters, folds doubled braces and replaces each well-formed placeholder.
 * Malformed input never stops it: the text is kept and at most one error is logged per call.
 */
#include "config/CompositeFormat.h"

#include "config/CellText.h"
#include "engine/core/Log.h"

FormatArg::FormatArg(int32_t value) : text(std::to_string(value)) {}
FormatArg::FormatArg(int64_t value) : text(std::to_string(value)) {}
// std::to_string would write 2.5 as "2.500000"; the shortest form gives "2.5".
FormatArg::FormatArg(float value) : text(CellText::FormatNumber(value)) {}
FormatArg::FormatArg(double value) : text(CellText::FormatNumber(value)) {}

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    bool reported = false;
    auto report = [&](std::string_view why) {
        if (!reported)
            engine::Log::Error("FormatComposite: " + std::string(why) + " in \"" + std::string(format) +
                               "\"");
        reported = true;
    };
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and not as
        // an argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            if (c == '}')
                report("stray '}'");
            out += c;
            continue;
        }
        const size_t close = format.find('}', i);
        size_t digitsEnd = i + 1;
        while (digitsEnd < format.size() && format[digitsEnd] >= '0' && format[digitsEnd] <= '9')
            ++digitsEnd;
        // At most three digits are allowed, which keeps std::stoi below from overflowing. In
        // "{0:F2}" the digits end at the ':' and the closing brace is further on, so it passes;
        // "{}", "{x}" and "{1000}" do not.
        const bool wellFormed = close != std::string_view::npos && digitsEnd > i + 1 && digitsEnd - i <= 4 &&
                                (digitsEnd == close || format[digitsEnd] == ',' || format[digitsEnd] == ':');
        if (!wellFormed) {
            report("bad placeholder");
            // Only the brace is copied; scanning goes on with the next character, so the rest is
            // kept as plain text.
            out += c;
            continue;
        }
        const size_t index =
            static_cast<size_t>(std::stoi(std::string(format.substr(i + 1, digitsEnd - i - 1))));
        if (index >= args.size()) {
            report("placeholder without argument");
            out.append(format.substr(i, close - i + 1));
        } else {
            out += args[index].text;
        }
        // Jumps to the closing brace, and the loop's own step moves past it, dropping any
        // alignment or format part.
        i = close;
    }
    return out;
}
