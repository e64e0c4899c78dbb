/*
 * Picks the language at start and applies later changes along the same path. Init takes the saved
 * code, or on a first start derives one from the device, and hands it to SetCurLang, which stores
 * it and switches the text lookup.
 */
#include "core/LanguageMgr.h"

#include "config/RefLanguage.h"
#include "config/SystemLanguageCode.h"
#include "core/Send.h"
#include "save/LocalSave.h"

void LanguageMgr::Init() {
    languageDic = {
        {10, "English"},   {40, "简体中文"},         {41, "繁體中文"}, {15, "Deutsch"}, {34, "Español"},
        {14, "français"},  {20, "Bahasa Indonesia"}, {21, "Italiano"}, {22, "日本語"},  {23, "한국인"},
        {28, "português"}, {30, "русский"},          {36, "ไทย"},      {37, "Türk"},    {39, "Tiếng Việt"},
    };
    int code = SystemLanguageCode::ENGLISH;
    if (!LocalSave::HasKey(CUR_LANGUAGE_KEY)) {
        code = SystemLanguageCode::Device();
        if (code == SystemLanguageCode::CHINESE)
            code = SystemLanguageCode::CHINESE_SIMPLIFIED;
        if (!IsOffered(code))
            code = SystemLanguageCode::ENGLISH;
    } else {
        code = LocalSave::GetInt(CUR_LANGUAGE_KEY, SystemLanguageCode::ENGLISH);
    }
    // On a first start this also saves the derived code, so later starts take the saved branch and
    // ignore the device language.
    SetCurLang(code);
}

void LanguageMgr::SetCurLang(int code) {
    curLang = code;
    LocalSave::SetInt(CUR_LANGUAGE_KEY, code);
    // The player's choice drives the texts, so switching in the settings changes what is shown.
    RefLanguage::SetLookupLanguage(code);
    // Sent last because LangProxy fetches its translation from RefLanguage while handling it.
    Send::SendMsg(SendType::LangChange);
}

std::string LanguageMgr::GetLangDes() const {
    for (const auto& [code, name] : languageDic)
        if (code == curLang)
            return name;
    return {};
}

bool LanguageMgr::IsOffered(int code) const {
    for (const auto& entry : languageDic)
        if (entry.first == code)
            return true;
    return false;
}
