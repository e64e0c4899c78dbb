#pragma once
// What the bot's run tests share: a save where the first factory earns, and reading files back.

#include "engine/platform/PrefStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace bot_testing {

// The first factory bought and its first machine built, past the tutorial, with this much cash.
inline void PrepareSave(const std::filesystem::path& folder, const char* gold) {
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(folder / "prefs.sqlite3"));
    store.SetInt("Factory_Platform_Lv_1", 1);
    store.SetInt("FLOOR_LEVEL_1_1", 1);
    store.SetString("Gold", gold);
    store.SetString("Diamond", "0");
    store.SetInt("CurLanguage", 10);
    store.SetInt("TutorialID", 2);
    ASSERT_TRUE(store.Flush());
    store.Close();
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace bot_testing
