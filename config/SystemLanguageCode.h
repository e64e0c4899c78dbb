#pragma once
// The platform's system-language list: the codes the language settings and the language table
// store (10 English, 40 Chinese simplified, 6 generic Chinese, ...), with their names.

#include <string>
#include <string_view>

namespace SystemLanguageCode {

constexpr int CHINESE = 6;
constexpr int ENGLISH = 10;
constexpr int CHINESE_SIMPLIFIED = 40;
constexpr int CHINESE_TRADITIONAL = 41;
constexpr int UNKNOWN = 42;

// "English" for 10, "ChineseSimplified" for 40; "Unknown" for any code outside the list.
std::string_view Name(int code);
// The code of a short language tag as the device reports it ("en", "zh", "de", "zh_TW" ...);
// UNKNOWN for a tag outside the list.
int FromTag(std::string_view tag);
// The device's language (engine::SystemLanguage, which honours --lang) as a code.
int Device();

} // namespace SystemLanguageCode
