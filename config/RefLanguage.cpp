/*
 * Serves texts in the lookup language shared through curLang: GetValue finds the row by its
 * English key, picks a language and turns escaped breaks into real ones.
 */
#include "config/RefLanguage.h"

#include "config/SystemLanguageCode.h"
#include "core/Send.h"
#include "engine/core/Log.h"

namespace {

std::string WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash as the last character has no partner and is copied unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

void RefLanguage::LoadByLine(const D2Row& row, int _line) {
    RefBase::LoadByLine(row, _line);
    Key = GetString("Key");
    CN = GetString("CN");
    // Runs for each row, so a language chosen before the table loads is replaced.
    CurLang(SystemLanguageCode::Device());
}

void RefLanguage::CurLang(int code) {
    engine::Log::Info("Set Language :" + std::string(SystemLanguageCode::Name(code)));
    // Stored before the send, so a handler that looks up texts already gets the new language.
    curLang = code;
    Send::SendMsg(SendType::LangChange);
}

bool RefLanguage::IsChinese(int code) {
    // Chinese traditional (41) is not matched and shows the English text.
    return code == SystemLanguageCode::CHINESE || code == SystemLanguageCode::CHINESE_SIMPLIFIED;
}

std::string RefLanguage::GetValue(std::string_view key) {
    if (key.empty())
        return {};
    if (const RefLanguage* record = cacheMap.Find(key)) {
        // A row whose Chinese text is still missing shows its English text rather than nothing.
        const std::string& text = IsChinese(curLang) && !record->CN.empty() ? record->CN : record->Key;
        return WithLineBreaks(text);
    }
    engine::Log::Info(std::string(LOOKUP_MESSAGE) + std::string(key));
    return std::string(key);
}

std::string RefLanguage::GetValueParam(std::string_view key, std::span<const FormatArg> args) {
    // Arguments go in after the line-break step, so a backslash-n inside one stays as typed.
    return FormatComposite(GetValue(key), args);
}
