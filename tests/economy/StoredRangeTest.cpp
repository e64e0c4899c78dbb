// Stored values no game writes (edited by hand, damaged, left by a clock gone wrong) are read into
// the range their owner can use, with one warning naming the key, and play goes on with them.

#include "EconomyFixture.h"

#include "engine/core/Log.h"
#include "save/StoredValue.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace economy_test;
using engine::LogCapture;
using engine::LogLevel;

namespace {

constexpr int INT_MAX_32 = std::numeric_limits<int32_t>::max();

// The using-declarations make the accessors public here. The checks below are lambdas that reach
// them through a StoredRangeTest reference, which protected access would refuse inside the test's
// own derived class.
class StoredRangeTest : public EconomyTest {
public:
    using EconomyTest::Factory;
    using EconomyTest::Floor;
    using EconomyTest::Wallet;
};

struct Hostile {
    const char* key;
    std::string text; // stored as a string when not empty
    int number = 0;   // stored as an int otherwise
    // Runs after the boot, on the value its owner has read. It takes the fixture as an argument so
    // the table can be built before there is anything to look up.
    std::function<bool(StoredRangeTest&)> inRange;
};

TEST_F(StoredRangeTest, OutOfRangeValuesAreBroughtIntoTheirOwnersRangeWithAWarning) {
    const int64_t maxSeconds = engine::WallClock::MAX_UNIX_SECONDS;
    // Floor keys name the floor first and the factory second, while Floor() takes them the other
    // way round: FLOOR_LEVEL_2_1 is checked on Floor(1, 2). Values too low end at 0, except an
    // unlock time, which ends at -1. Values too high end at their owner's own top.
    const std::vector<Hostile> cases = {
        {"Gold", "-5000", 0, [](StoredRangeTest& t) { return t.Wallet().Gold() == 0.0; }},
        {"Diamond", "-1", 0, [](StoredRangeTest& t) { return t.Wallet().Diamond() == 0.0; }},
        {"FACTORY_COIN_KEY_1", "-300", 0, [](StoredRangeTest& t) { return t.Factory(1).Coin() == 0.0; }},
        {"FLOOR_LEVEL_1_1", "", INT_MAX_32,
         [](StoredRangeTest& t) { return t.Floor(1, 1).Level() == FactoryInfo::MAX_FLOOR_LEVEL; }},
        {"FLOOR_LEVEL_2_1", "", -5, [](StoredRangeTest& t) { return t.Floor(1, 2).Level() == 0; }},
        {"FLOOR_PRESTIGE_LEVEL_1_1", "", INT_MAX_32,
         [](StoredRangeTest& t) {
             // The upper bound of the prestige level is the floor's own id, so floor 1 ends at 1.
             FloorInfo& floor = t.Floor(1, 1);
             return floor.PrestigeLv() == floor.FloorID && std::isfinite(floor.GetPrestigeProfit(0));
         }},
        {"FLOOR_UNLOCK_TIME_3_1", "-9223372036854775808", 0,
         [](StoredRangeTest& t) { return t.Floor(1, 3).UnlockTime() == -1; }},
        {"FLOOR_UNLOCK_TIME_4_1", "9223372036854775807", 0,
         [maxSeconds](StoredRangeTest& t) { return t.Floor(1, 4).UnlockTime() == maxSeconds; }},
        {"Factory_Harvester_Lv_1", "", INT_MAX_32,
         [](StoredRangeTest& t) { return t.Factory(1).HarvesterLv() == StoredValue::MAX_LEVEL; }},
        {"Factory_Platform_Lv_1", "", -3, [](StoredRangeTest& t) { return t.Factory(1).PlatformLv() == 0; }},
        {"OfflineDate", "-9223372036854775808", 0,
         [](StoredRangeTest&) { return OfflineMgr::Instance().OfflineDate() == 0; }},
        {"HireCEOCount", "", INT_MAX_32,
         [](StoredRangeTest&) { return CEOMgr::Instance().HireCount() == StoredValue::MAX_COUNT; }},
        {"BoostTotalTime_Boost_x2", "9223372036854775807", 0,
         [maxSeconds](StoredRangeTest&) {
             return BoostMgr::Instance().GetTimer(BoostType::Boost_x2)->TotalTime() == maxSeconds;
         }},
        {"BoostLastTime_Boost_x2", "-9223372036854775808", 0,
         [](StoredRangeTest&) {
             return BoostMgr::Instance().GetTimer(BoostType::Boost_x2)->LastTime() == 0;
         }},
        {"RESET_WORLD_LEVEL", "", -9,
         [](StoredRangeTest&) { return ResetWorldMgr::Instance().ResetWorldLevel() == 0; }},
    };
    // Every bad value is stored before the one boot, so each owner must cope while the others are
    // damaged too.
    for (const Hostile& c : cases) {
        if (c.text.empty())
            LocalSave::SetInt(c.key, c.number);
        else
            LocalSave::SetString(c.key, c.text);
    }
    LogCapture log;
    Boot();
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(c.inRange(*this));
        // The space after the key ends it: without it, FACTORY_COIN_KEY_1 would also match a line
        // about FACTORY_COIN_KEY_10.
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("stored ") + c.key + " "), 1u);
    }
    // Play goes on with them: a minute of frames, a save and a start after a day away.
    Play(60.0);
    Send::SendMsg(SendType::SaveGame);
    Clock().AddSeconds(86400.0);
    OfflineMgr::Instance().OnPause(false);
    // Both checks are needed: infinity would pass the comparison with 0, and a negative balance
    // would pass the finite check.
    EXPECT_TRUE(std::isfinite(Wallet().Gold()));
    EXPECT_GE(Wallet().Gold(), 0.0);
    EXPECT_TRUE(std::isfinite(Factories().FactoriesPerSecondIncome));
}

TEST_F(StoredRangeTest, LongStoredTextsAreCutInTheLog) {
    LocalSave::SetString("FACTORY_COIN_KEY_1", std::string(100000, 'x'));
    // Digits up to the last character, so only the very end shows that the text is no number.
    LocalSave::SetString("OfflineDate", std::string(50000, '9') + "z");
    LogCapture log;
    Boot();
    EXPECT_EQ(Factory(1).Coin(), 0.0);
    // With no lines logged, the loop below would pass without checking anything.
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines())
        EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 200);
    // The message still gives the full stored length, though the text itself is cut.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "(100000 bytes)"));
}

} // namespace
