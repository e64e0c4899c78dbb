#include "AchievementMissionSupport.h"

#include "config/RefAchievement.h"
#include "meta/AchievementData.h"
#include "meta/AchievementInfo.h"
#include "save/LocalSave.h"
#include "support/WorldRanges.h"

#include <cmath>

namespace meta_test {
namespace {

class AchievementTest : public MetaTest {
protected:
    AchievementMgr& Mgr() { return AchievementMgr::Instance(); }
    // The achievement of table row `index`.
    AchievementData& Data(int index) {
        for (const auto& info : Mgr().InfoDic())
            for (const auto& data : info->DataList())
                if (data->refAchievement->Index == index)
                    return *data;
        throw std::runtime_error("no achievement " + std::to_string(index));
    }
    static void Product(int productID, int amount = 1) {
        Send::SendMsg(SendType::AddAchievement, {AchievementType::Product, productID, amount});
    }
    // Counts the achievement of row `index` up to its target and claims it.
    void Claim(int index) {
        AchievementData& data = Data(index);
        data.SetCurValue(data.GetCondition());
        data.Complete();
        ASSERT_EQ(data.State(), AchievementState::Complete) << "row " << index;
    }
};

TEST_F(AchievementTest, TargetIsConditionTimesDifficultyTruncatedInSinglePrecision) {
    Boot();
    struct Case {
        int condition;
        float difficulty;
        int target;
    };
    const Case cases[] = {{100, 1.5f, 150}, {3, 0.5f, 1},    {30, 2.5f, 75},
                          {7, 0.1f, 0},     {80, 1.5f, 120}, {1, 3e9f, 2147483647}};
    for (const Case& c : cases) {
        RefAchievement row;
        row.Index = 900;
        row.Condition = c.condition;
        row.Difficulty = c.difficulty;
        AchievementData data(nullptr, &row);
        EXPECT_EQ(data.GetCondition(), c.target) << c.condition << " x " << c.difficulty;
        EXPECT_TRUE(std::isfinite(data.GetProgress()));
    }
    // And the shipped rows: world 101's "Make {0} boards" is 80 x 1.5, world 104's "Ship" 100 x 3.
    EXPECT_EQ(Data(7).GetCondition(), 120);
    EXPECT_EQ(Data(21).GetCondition(), 300);
}

// Products of the current world count in memory only: rows with ProductID 0 take every product, the
// others only their own model, other worlds never move, and counting stops once the target is met.
TEST_F(AchievementTest, ProductMessagesCountTheCurrentWorldUpToTheTarget) {
    Boot();
    MetaBusRecorder bus({SendType::AchievementCanComplete});

    Product(1, 3);
    Product(7, 2);
    Product(99);
    const std::map<int, int> expected = {{1, 6}, {2, 3}, {3, 0}, {4, 0}, {5, 2}, {6, 0}, {7, 0}, {11, 0}};
    for (const auto& [index, value] : expected)
        EXPECT_EQ(Data(index).CurValue(), value) << "row " << index;
    EXPECT_FALSE(LocalSave::HasKey("AchievementCurValue_1")) << "counting must not write the save";
    EXPECT_EQ(bus.Count(SendType::AchievementCanComplete), 0);

    // 79/80 boards, then five more: 84/80, announced once, and no further counting.
    Data(2).SetCurValue(79);
    Product(1, 5);
    EXPECT_EQ(Data(2).CurValue(), 84);
    EXPECT_EQ(bus.Count(SendType::AchievementCanComplete), 1);
    Product(1, 5);
    EXPECT_EQ(Data(2).CurValue(), 84);
    EXPECT_EQ(Data(1).CurValue(), 16);
    EXPECT_EQ(bus.Count(SendType::AchievementCanComplete), 1);
    EXPECT_EQ(Mgr().GetCanCompleteCount(), 1);

    // A world without achievements counts nothing, and a malformed message is refused with a log.
    FactoryMgr::Instance().SetCurWorldID(150);
    Product(1);
    EXPECT_EQ(Data(1).CurValue(), 16);
    EXPECT_EQ(Mgr().GetCanCompleteCount(), 0);
    engine::LogCapture log;
    FactoryMgr::Instance().SetCurWorldID(100);
    Send::SendMsg(SendType::AddAchievement, {AchievementType::Product, 1.5, 1});
    EXPECT_EQ(Data(1).CurValue(), 16);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnAddAchievement"));
}

// Claimed profits add up per world; the factories of that world take the sum as their multiplier
// once it passes 1, the factories of other worlds keep theirs.
TEST_F(AchievementTest, ClaimsRaiseTheWorldsFactoryMultiplier) {
    Boot();
    Floor(1, 1).UpgradeSuccess(); // a built floor, so its gain is not 0
    const double harvesterBefore = Factory(1).gain;
    const double floorBefore = Floor(1, 1).gain;
    const int otherWorld = testing_support::ShippedWorld(101).first;
    const double otherWorldBefore = Factory(otherWorld).gain;
    ASSERT_GT(floorBefore, 0.0);
    ASSERT_GT(otherWorldBefore, 0.0);
    ASSERT_EQ(Factory(1).achieveProfit, 1.0f);
    MetaBusRecorder bus({SendType::AchievementProfitChange, SendType::RefreshAllFloorGain});

    // Not reached yet: the claim does nothing.
    Data(2).Complete();
    EXPECT_EQ(Data(2).State(), AchievementState::Doing);
    EXPECT_EQ(bus.records.size(), 0u);

    struct Step {
        int index;
        float totalProfit;
        float multiplier;
    };
    const Step steps[] = {{2, 0.25f, 1.0f}, {3, 0.5f, 1.0f}, {1, 1.0f, 1.0f}, {4, 1.5f, 1.5f}};
    int claims = 0;
    for (const Step& step : steps) {
        Claim(step.index);
        ++claims;
        EXPECT_FLOAT_EQ(Mgr().GetProfit(100), step.totalProfit) << "after row " << step.index;
        EXPECT_FLOAT_EQ(Factory(1).achieveProfit, step.multiplier) << "after row " << step.index;
        EXPECT_FLOAT_EQ(Factory(3).achieveProfit, step.multiplier) << "after row " << step.index;
        EXPECT_EQ(bus.Count(SendType::AchievementProfitChange), claims);
        EXPECT_EQ(bus.Count(SendType::RefreshAllFloorGain), claims);
        EXPECT_EQ(LocalSave::GetInt("AchievementState_" + std::to_string(step.index), 0), 3)
            << "a claim is written at once";
    }
    EXPECT_DOUBLE_EQ(Factory(1).gain, harvesterBefore * 1.5);
    EXPECT_DOUBLE_EQ(Floor(1, 1).gain, floorBefore * 1.5);
    EXPECT_EQ(Factory(otherWorld).achieveProfit, 1.0f);
    EXPECT_DOUBLE_EQ(Factory(otherWorld).gain, otherWorldBefore);
    EXPECT_FLOAT_EQ(Mgr().GetProfit(101), 0.0f);
    EXPECT_FLOAT_EQ(Mgr().GetProfit(150), 0.0f);

    // A second claim of the same row changes nothing.
    Data(4).Complete();
    EXPECT_EQ(bus.Count(SendType::RefreshAllFloorGain), claims);
}

TEST_F(AchievementTest, EnteringAWorldSkipsTheOpenAchievementsOfEarlierWorlds) {
    Boot();
    Claim(2);
    Data(1).SetCurValue(100); // reached, not claimed
    Product(7, 4);

    FactoryMgr::Instance().EnterNextWorld(); // to world 101
    ASSERT_EQ(FactoryMgr::Instance().CurWorldID(), 101);

    const std::map<int, AchievementState> expected = {
        {1, AchievementState::Skip},  {2, AchievementState::Complete}, {3, AchievementState::Skip},
        {5, AchievementState::Skip},  {6, AchievementState::Doing},    {11, AchievementState::Doing},
        {25, AchievementState::Doing}};
    for (const auto& [index, state] : expected) {
        EXPECT_EQ(Data(index).State(), state) << "row " << index;
        EXPECT_EQ(LocalSave::GetInt("AchievementState_" + std::to_string(index), 1), static_cast<int>(state))
            << "row " << index;
    }
    EXPECT_FALSE(Data(1).CanComplete());
    // The claimed profit of world 100 stays.
    EXPECT_FLOAT_EQ(Mgr().GetProfit(100), 0.25f);

    // Now world 101 counts, world 100 no longer does.
    Product(7, 2);
    EXPECT_EQ(Data(5).CurValue(), 4);
    EXPECT_EQ(Data(10).CurValue(), 2);
    EXPECT_EQ(Data(6).CurValue(), 2);
}

TEST_F(AchievementTest, TheListShowsLaterWorldsUpTo102AndFrom103OnlyTheCurrentOne) {
    Boot();
    struct Case {
        int world;
        int first;
        int last;
    };
    const Case cases[] = {{100, 1, 15}, {101, 6, 15}, {102, 11, 15}, {103, 16, 20}, {104, 21, 25}};
    for (const Case& c : cases) {
        FactoryMgr::Instance().SetCurWorldID(c.world);
        const std::vector<AchievementData*> list = Mgr().GetDataList();
        ASSERT_EQ(list.size(), static_cast<size_t>(c.last - c.first + 1)) << "world " << c.world;
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i]->refAchievement->Index, c.first + static_cast<int>(i)) << "world " << c.world;
    }
}

// Counts reach the save on SaveGame only; claims at once. A restart reads both back and rebuilds the
// world's profit, and the boot makes the factories produce with it.
TEST_F(AchievementTest, ProgressSurvivesARestartThroughSaveGame) {
    LoadTables();
    const int child = RunInChild([this] {
        InitManagers();
        Product(1, 10);                    // rows 1 and 2
        Claim(4);                          // 0.5
        Claim(5);                          // 0.5
        Claim(3);                          // 0.25
        Send::SendMsg(SendType::SaveGame); // what the boot sends on losing focus, then commits
        LocalSave::SaveAll();
        Product(2, 7); // counted after the last save: lost
        return Data(3).State() == AchievementState::Complete ? 0 : 1;
    });
    ASSERT_EQ(child, 0);

    EXPECT_EQ(LocalSave::GetInt("AchievementCurValue_1", -1), 10);
    EXPECT_EQ(LocalSave::GetInt("AchievementCurValue_2", -1), 10);
    EXPECT_EQ(LocalSave::GetInt("AchievementCurValue_6", -1), 0);
    EXPECT_EQ(LocalSave::GetInt("AchievementState_4", -1), 3);
    EXPECT_FALSE(LocalSave::HasKey("AchievementState_1")) << "an untouched state stays at its default";

    InitManagers();
    EXPECT_EQ(Data(1).CurValue(), 10);
    EXPECT_EQ(Data(2).CurValue(), 10);
    EXPECT_EQ(Data(3).CurValue(), 60);
    EXPECT_EQ(Data(4).State(), AchievementState::Complete);
    EXPECT_EQ(Data(1).State(), AchievementState::Doing);
    EXPECT_FLOAT_EQ(Mgr().GetProfit(100), 1.25f);
    EXPECT_FLOAT_EQ(Factory(1).achieveProfit, 1.25f);
    EXPECT_FLOAT_EQ(Factory(testing_support::ShippedWorld(101).first).achieveProfit, 1.0f);
}

TEST_F(AchievementTest, AStoredStateOutsideTheKnownOnesReadsAsInProgress) {
    LoadTables();
    LocalSave::SetInt("AchievementState_2", 0);
    LocalSave::SetInt("AchievementState_3", 9);
    LocalSave::SetInt("AchievementCurValue_3", -5);
    engine::LogCapture log;
    InitManagers();
    EXPECT_EQ(Data(2).State(), AchievementState::Doing);
    EXPECT_EQ(Data(3).State(), AchievementState::Doing);
    EXPECT_EQ(Data(3).CurValue(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "AchievementData"), 3u);
    EXPECT_FLOAT_EQ(Mgr().GetProfit(100), 0.0f);
}

// The world reset reopens every achievement of every world at 0, clears the profits, and says
// nothing on the bus; the factories keep the multiplier they already run with.
TEST_F(AchievementTest, WorldResetReopensEverythingAtZero) {
    Boot();
    Claim(1);
    Claim(4);
    Claim(5);
    Product(1, 3);
    FactoryMgr::Instance().EnterNextWorld();
    ASSERT_EQ(Data(2).State(), AchievementState::Skip);
    ASSERT_FLOAT_EQ(Factory(1).achieveProfit, 1.5f);
    MetaBusRecorder bus({SendType::AchievementProfitChange, SendType::AchievementCanComplete});

    ResetWorldMgr::Instance().Reset();

    for (const auto& info : Mgr().InfoDic()) {
        EXPECT_FLOAT_EQ(info->TotalProfit, 0.0f) << "world " << info->worldID;
        for (const auto& data : info->DataList()) {
            const std::string index = std::to_string(data->refAchievement->Index);
            EXPECT_EQ(data->State(), AchievementState::Doing) << index;
            EXPECT_EQ(data->CurValue(), 0) << index;
            EXPECT_EQ(LocalSave::GetInt("AchievementState_" + index, -1), 1) << index;
            EXPECT_EQ(LocalSave::GetInt("AchievementCurValue_" + index, -1), 0) << index;
        }
    }
    EXPECT_EQ(bus.records.size(), 0u);
    EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), 100);
    // The multiplier goes with the achievements behind it, at once rather than at the next start.
    EXPECT_FLOAT_EQ(Factory(1).achieveProfit, 1.0f);
}

TEST_F(AchievementTest, InitInstallsTheManagerAsTheFactoriesProfitSource) {
    Boot();
    EXPECT_EQ(&AchievementProfitSource::Current(), static_cast<AchievementProfitSource*>(&Mgr()));
    Mgr().Clear();
    EXPECT_NE(&AchievementProfitSource::Current(), static_cast<AchievementProfitSource*>(&Mgr()));
    Product(1);
    EXPECT_EQ(Data(1).CurValue(), 0) << "Clear takes the handlers off the bus";
}

} // namespace
} // namespace meta_test
