#pragma once
// Composite formats as the language table's texts use them: "{0}" and "{1}" stand for the
// arguments, "{{" and "}}" for braces. An alignment or format part ("{0,5}", "{0:F2}") is
// accepted and ignored. Arguments become text without the process locale.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

struct FormatArg {
    std::string text;
    FormatArg(std::string value) : text(std::move(value)) {}
    FormatArg(std::string_view value) : text(value) {}
    FormatArg(const char* value) : text(value ? value : "") {}
    FormatArg(int32_t value);
    FormatArg(int64_t value);
    FormatArg(float value);
    FormatArg(double value);
};

// A placeholder without an argument, or a stray brace, is kept as written and logged as an error.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);
inline std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args) {
    return FormatComposite(format, std::span<const FormatArg>(args.begin(), args.size()));
}
