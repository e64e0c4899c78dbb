#pragma once
// The chosen language and the languages the game offers. The choice persists from the first
// start and drives the texts' lookup language; changing it makes every text re-read its
// translation (LangChange).

#include "core/Singleton.h"

#include <string>
#include <utility>
#include <vector>

class LanguageMgr : public Singleton<LanguageMgr> {
public:
    static constexpr const char* CUR_LANGUAGE_KEY = "CurLanguage";

    void Init();
    void Clear() {}
    int CurLang() const { return curLang; }
    void SetCurLang(int code);
    void SwitchLanguage(int code) { SetCurLang(code); }
    // The display name of the current language ("English", "简体中文" ...); empty if not offered.
    std::string GetLangDes() const;
    bool IsOffered(int code) const;

    // Code and display name, in the order the settings list shows them.
    std::vector<std::pair<int, std::string>> languageDic;

private:
    int curLang = 10;
};
