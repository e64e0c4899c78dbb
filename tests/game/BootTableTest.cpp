/*
 * Checks the order in which managers boot and the ways of booting only some of them. The order
 * test reads the table's rows as plain names and starts nothing. The others run part of the table
 * after the fixture has set the folders and loaded the config, then look at whether the factory
 * dictionary was filled to tell how far the boot went.
 */
#include "game/BootTable.h"

#include "config/RefDataMgr.h"
#include "core/CoDelegator.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Folds only neighbouring rows of the same manager, so one whose rows are split appears twice: A,
// A, B, A gives A, B, A.
std::vector<std::string> Managers() {
    std::vector<std::string> names;
    for (const BootStep& step : BootTable::Steps())
        if (names.empty() || names.back() != step.manager)
            names.emplace_back(step.manager);
    return names;
}

// A missing name gives names.size(), which is past every real position, so the "starts before"
// checks fail for it.
size_t Position(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

class BootTableTest : public ::testing::Test {
protected:
    BootTableTest() {
        engine::Paths::SetSaveDir(saveDir.Path());
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
    }
    // Declared before the engine and so destroyed after it: the folder is still there while the
    // engine shuts down.
    testing_support::TempDir saveDir;
    engine::Engine engine;
};

TEST(BootOrder, ModelsTheFactoriesReadStartBeforeThem) {
    const std::vector<std::string> names = Managers();
    ASSERT_EQ(Position(names, "LanguageMgr"), 0u);
    for (const char* before : {"CurrencyMgr", "CEOMgr", "UpgradeMgr", "AchievementMgr", "OfflineMgr"})
        EXPECT_LT(Position(names, before), Position(names, "FactoryMgr")) << before;
    // The rating prompt right after the factories; the tutorial last, after the shop.
    EXPECT_EQ(Position(names, "RateMgr"), Position(names, "FactoryMgr") + 1);
    EXPECT_EQ(names.back(), "TutorialMgr");
    EXPECT_EQ(Position(names, "ShopMgr") + 1, Position(names, "TutorialMgr"));
    // Each manager's rows stand together, so "up to a manager" is well defined.
    std::vector<std::string> sorted = names;
    // Sorting brings a repeated name side by side, where adjacent_find sees it: A, B, A becomes A,
    // A, B.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST_F(BootTableTest, OnlyTheNamedManagersStartAndInTableOrder) {
    // Listed backwards: the factories still find the wallet started.
    BootTable::RunOnly({"FactoryMgr", "CurrencyMgr"});
    EXPECT_EQ(FactoryMgr::Instance().FactoryDic().size(), 30u);
}

TEST_F(BootTableTest, UpToAManagerStopsAfterItsLastRow) {
    BootTable::RunUpTo("CurrencyMgr");
    EXPECT_TRUE(FactoryMgr::Instance().FactoryDic().empty());
}

TEST_F(BootTableTest, AnUnknownManagerIsTheCallersMistakeAndNothingStarts) {
    // The valid name comes first on purpose: the empty dictionary below shows that it was not
    // started before the misspelled one was refused.
    EXPECT_THROW(BootTable::RunOnly({"FactoryMgr", "CurencyMgr"}), std::invalid_argument);
    EXPECT_TRUE(FactoryMgr::Instance().FactoryDic().empty());
    EXPECT_THROW(BootTable::RunUpTo("NoSuchMgr"), std::invalid_argument);
    EXPECT_TRUE(BootTable::Contains("MissionMgr"));
    // Names match whole, so the front part of a manager's name is not enough.
    EXPECT_FALSE(BootTable::Contains("Mission"));
}

} // namespace
