// What building, upgrading and prestiging a floor announces, in order, with its argument types,
// and the analytics events it reports.

#include "EconomyFixture.h"

#include "economy/EconomyPorts.h"

using namespace economy_test;

namespace {

// Records what a floor tells the rest of the game when it is built, upgraded or prestiged.
// Messages are caught by a BusRecorder, and analytics events by a spy that turns each event into
// one string. The tests then compare whole sequences, so an added, missing or reordered
// announcement fails them. Each recorder starts after the preparation, or is cleared, so that it
// holds just the action under test.
class AnalyticsSpy final : public EconomyAnalytics {
public:
    std::vector<std::string> events;
    void TrackCustomEvent(std::string_view eventName, MsgArgs values) override {
        std::string id(eventName);
        // Reads each value as int32_t, so an event becomes its name and numbers joined by colons,
        // such as PrestigeUp:5:1.
        for (const MsgValue& v : values)
            id.append(":").append(std::to_string(v.As<int32_t>()));
        events.push_back(id);
    }
};

class FloorMessagesTest : public EconomyTest {
protected:
    void SetUp() override {
        Boot();
        EconomyAnalytics::Set(&analytics);
    }
    // The spy is a member and dies with the fixture, so the global pointer to it has to be cleared
    // after every test.
    void TearDown() override { EconomyAnalytics::Set(nullptr); }
    AnalyticsSpy analytics;
};

TEST_F(FloorMessagesTest, BuildingTheGamesFirstFloorAnnouncesEverythingInOrder) {
    Factory(1).SetPlatformLv(1);
    // ShowNextWorld is listened for but is not in the expected list, so its absence is part of the
    // check. GoldChange is expected although this floor costs 0.
    BusRecorder bus({SendType::TrySetTotalSecondIncome, SendType::FloorUpgrade, SendType::UnlockFloorSuccess,
                     SendType::MissionValueAdd, SendType::ShowNewFloor, SendType::FloorUnlock,
                     SendType::ShowRate, SendType::GoldChange, SendType::ShowNextWorld});
    ASSERT_TRUE(Floor(1, 1).TryUnlock(false, false, false));
    const std::vector<SendType> expected = {
        SendType::TrySetTotalSecondIncome, SendType::FloorUpgrade, SendType::UnlockFloorSuccess,
        SendType::MissionValueAdd,         SendType::ShowNewFloor, SendType::MissionValueAdd,
        SendType::MissionValueAdd,         SendType::ShowRate,     SendType::GoldChange,
        SendType::MissionValueAdd,         SendType::FloorUnlock};
    EXPECT_EQ(bus.Kinds(), expected);
    // The indexes follow the expected list above. Four entries are MissionValueAdd, so they are
    // told apart by position and by their first argument.
    const auto& entries = bus.Entries();
    EXPECT_EQ(entries[1].args[0].As<int32_t>(), 1); // row factory
    EXPECT_EQ(entries[1].args[1].As<int32_t>(), 1); // floor
    EXPECT_EQ(entries[2].args[1].As<FloorState>(), FloorState::Unlock);
    EXPECT_EQ(entries[3].args[0].As<MissionType>(), MissionType::UnlockFactory);
    EXPECT_EQ(entries[3].args[1].As<double>(), 1.0);
    EXPECT_EQ(entries[3].args[2].As<int32_t>(), 1);
    EXPECT_EQ(entries[4].args[0].As<FloorInfo*>(), &Floor(1, 1));
    EXPECT_EQ(entries[5].args[0].As<MissionType>(), MissionType::ReachFloorAny);
    EXPECT_EQ(entries[6].args[0].As<MissionType>(), MissionType::ReachFloor);
    EXPECT_EQ(entries[7].args[1].As<int32_t>(), 1); // ShowRate [floor, level]
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"FactoryUnlock:1", "production:100:1"}));
}

TEST_F(FloorMessagesTest, FloorsOfOtherFactoriesReportOnlyTheirFloor) {
    Wallet().Gold(1e20);
    Factory(2).SetPlatformLv(1);
    BusRecorder bus(
        {SendType::FloorUpgrade, SendType::MissionValueAdd, SendType::ShowRate, SendType::FloorUnlock});
    ASSERT_TRUE(Floor(2, 1).TryUnlock(false, false, false));
    // Not the current factory: no FloorUpgrade, no FloorUnlock; not floor 1 of the game: no
    // UnlockFactory mission.
    EXPECT_EQ(bus.Count(SendType::FloorUpgrade), 0);
    EXPECT_EQ(bus.Count(SendType::FloorUnlock), 0);
    EXPECT_EQ(bus.Count(SendType::ShowRate), 0);
    ASSERT_GE(bus.Entries().size(), 2u);
    EXPECT_EQ(bus.Entries()[0].args[0].As<MissionType>(), MissionType::ReachFloorAny);
    EXPECT_EQ(bus.Entries()[1].args[2].As<int32_t>(), 2); // ReachFloor in factory 2
    // The last value is the id over all factories: floor 1 of factory 2 reports 11.
    EXPECT_EQ(analytics.events, std::vector<std::string>{"production:100:11"});
}

TEST_F(FloorMessagesTest, PrestigeAnnouncesAndReportsTheNewLevel) {
    FloorInfo& floor = Floor(1, 5);
    floor.SetLevel(25);
    BusRecorder bus({SendType::FloorPrestigeUpgrade});
    floor.PrestigeUpgrade();
    // The first prestige put the level back to 1, so the floor is raised to the top again before
    // the second.
    floor.SetLevel(25);
    floor.PrestigeUpgrade();
    EXPECT_EQ(bus.Count(SendType::FloorPrestigeUpgrade), 2);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"PrestigeUp:5:1", "PrestigeUp:5:2"}));
    // The key ends in floor 5 and factory 1. The saved prestige level and the saved level of 1
    // must agree with the model, or a restart would bring back the old level.
    EXPECT_EQ(LocalSave::GetInt("FLOOR_PRESTIGE_LEVEL_5_1", 0), 2);
    EXPECT_EQ(LocalSave::GetInt("FLOOR_LEVEL_5_1", 0), 1);
}

TEST_F(FloorMessagesTest, FailedActionsChangeNothingAndSayNothing) {
    Wallet().Gold(10.0);
    BusRecorder bus({SendType::FloorUpgrade, SendType::RefreshFloorView, SendType::GoldChange});
    EXPECT_FALSE(Floor(1, 2).TryUnlock(false, false, false)); // 8,000 needed
    Floor(1, 1).UpgradeSuccess();
    // Building floor 1 sends messages of its own. They are dropped here so that the empty recorder
    // at the end speaks for the refused upgrade.
    bus.Clear();
    // Raises the price of the next upgrade beyond the 10 gold in the wallet. Setting a level and
    // refreshing must themselves stay silent.
    Floor(1, 1).SetLevel(10);
    Floor(1, 1).RefreshData();
    EXPECT_FALSE(Floor(1, 1).TryUpgrade());
    EXPECT_TRUE(bus.Entries().empty());
    EXPECT_EQ(Wallet().Gold(), 10.0);
}

} // namespace
