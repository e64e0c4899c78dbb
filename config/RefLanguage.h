#pragma once
// The translated texts. Every key is the English text itself; "CN" holds the Chinese text.
// Asset "refdata/language", key column "Key" (string keys). Lookups pick the Chinese text while
// the lookup language (curLang, a system-language code) is Chinese (6) or Chinese simplified (40).

#include "config/CompositeFormat.h"
#include "config/RefKind.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

class RefLanguage : public RefKind<RefLanguage, std::string> {
public:
    static constexpr std::string_view NAME = "RefLanguage";
    static constexpr std::string_view ASSET = "language";
    static constexpr std::string_view KEY_NAME = "Key";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefLanguage key:";

    std::string Key;
    std::string CN;

    // Loading a row also sets the lookup language to the device's language.
    void LoadByLine(const D2Row& row, int _line) override;

    static int CurLang() { return curLang; }
    // Logs "Set Language :" with the language's name, stores it and sends LangChange.
    static void CurLang(int code);

    // The text for `key` in the lookup language, with "\n" (backslash, n) turned into a line break.
    // A key without a row is returned as it is (and logged).
    static std::string GetValue(std::string_view key);
    // GetValue(key) used as a composite format ({0}, {1}, ...).
    static std::string GetValueParam(std::string_view key, std::span<const FormatArg> args);
    static std::string GetValueParam(std::string_view key, std::initializer_list<FormatArg> args) {
        return GetValueParam(key, std::span<const FormatArg>(args.begin(), args.size()));
    }

    static bool IsChinese(int code);
    // The lookup language without the announcement (the language manager sends its own).
    static void SetLookupLanguage(int code) { curLang = code; }
    // Back to the language before any row loaded, silently.
    static void ResetLang() { curLang = DEFAULT_LANG; }

private:
    static constexpr int DEFAULT_LANG = 10;
    static inline int curLang = DEFAULT_LANG;
};
