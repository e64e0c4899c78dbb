/*
 * Converts between device language tags, integer codes and names. Device passes the engine's tag
 * to FromTag, which normalises it, settles Chinese by region and looks up other languages in TAGS;
 * Name goes from a code to its text. The position in NAMES is the code, so NAMES, TAGS and the
 * constants in the header must stay in step.
 */
#include "config/SystemLanguageCode.h"

#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cctype>

namespace SystemLanguageCode {
namespace {

// Order matters: index 10 is "English" and index 40 "ChineseSimplified". "Unknown" must stay last,
// because Name falls back to the last entry.
constexpr std::array<std::string_view, 43> NAMES = {"Afrikaans",
                                                    "Arabic",
                                                    "Basque",
                                                    "Belarusian",
                                                    "Bulgarian",
                                                    "Catalan",
                                                    "Chinese",
                                                    "Czech",
                                                    "Danish",
                                                    "Dutch",
                                                    "English",
                                                    "Estonian",
                                                    "Faroese",
                                                    "Finnish",
                                                    "French",
                                                    "German",
                                                    "Greek",
                                                    "Hebrew",
                                                    "Hungarian",
                                                    "Icelandic",
                                                    "Indonesian",
                                                    "Italian",
                                                    "Japanese",
                                                    "Korean",
                                                    "Latvian",
                                                    "Lithuanian",
                                                    "Norwegian",
                                                    "Polish",
                                                    "Portuguese",
                                                    "Romanian",
                                                    "Russian",
                                                    "SerboCroatian",
                                                    "Slovak",
                                                    "Slovenian",
                                                    "Spanish",
                                                    "Swedish",
                                                    "Thai",
                                                    "Turkish",
                                                    "Ukrainian",
                                                    "Vietnamese",
                                                    "ChineseSimplified",
                                                    "ChineseTraditional",
                                                    "Unknown"};

// Several tags may share a code: "no", "nb" and "nn" all give 26. Chinese has no entry, since its
// code depends on the region.
struct TagCode {
    std::string_view tag;
    int code;
};

// ISO 639-1 tags of the list above.
constexpr TagCode TAGS[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"cs", 7},  {"da", 8},
    {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24},
    {"lt", 25}, {"no", 26}, {"nb", 26}, {"nn", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30},
    {"sh", 31}, {"sr", 31}, {"hr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36},
    {"tr", 37}, {"uk", 38}, {"vi", 39}};

} // namespace

std::string_view Name(int code) {
    // The range is checked while the code is still signed, so -1 gives "Unknown" instead of
    // becoming a huge index.
    if (code < 0 || code >= static_cast<int>(NAMES.size()))
        return NAMES.back();
    return NAMES[static_cast<size_t>(code)];
}

// Only the part before the first separator picks the language, so "en_US.UTF-8" becomes
// "en_us_utf_8", then "en", and returns 10. An empty tag matches nothing and returns UNKNOWN.
int FromTag(std::string_view tag) {
    std::string lower;
    for (char c : tag) {
        if (c == '_' || c == '-' || c == '.')
            lower += '_';
        else
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // A view into lower, which must stay alive and unchanged while text, language and region are
    // in use.
    const std::string_view text = lower;
    const std::string_view language = text.substr(0, text.find('_'));
    if (language == "zh") {
        // A bare "zh" has no region, and substr(3) on two characters would throw, hence the length
        // check.
        const std::string_view region = text.size() > 2 ? text.substr(3) : std::string_view();
        // Only the start is compared, so "zh_TW.UTF-8" still matches "tw", while "zh-Hans-HK" has
        // the region "hans_hk" and counts as simplified.
        if (region.starts_with("tw") || region.starts_with("hk") || region.starts_with("mo") ||
            region.starts_with("hant"))
            return CHINESE_TRADITIONAL;
        // Any other Chinese tag ends here, so FromTag never returns the generic code 6.
        return CHINESE_SIMPLIFIED;
    }
    for (const TagCode& entry : TAGS)
        if (entry.tag == language)
            return entry.code;
    return UNKNOWN;
}

int Device() {
    return FromTag(engine::SystemLanguage::Get());
}

} // namespace SystemLanguageCode
