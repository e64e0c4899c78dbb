#include "AchievementMissionSupport.h"

#include "config/RefMission.h"
#include "economy/Money.h"
#include "meta/MissionData.h"
#include "meta/MissionInfo.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"

#include <cfloat>
#include <set>
#include <sstream>

namespace meta_test {
namespace {

class MissionTest : public MetaTest {
protected:
    MissionMgr& Mgr() { return MissionMgr::Instance(); }
    MissionInfo& Slot(int index) {
        MissionInfo* slot = Mgr().GetMissionInfo(index);
        if (slot == nullptr)
            throw std::runtime_error("no slot " + std::to_string(index));
        return *slot;
    }
    MissionState RowState(int missionID) {
        MissionData* data = Mgr().GetMissionData(missionID);
        if (data == nullptr)
            throw std::runtime_error("no row " + std::to_string(missionID));
        return data->State();
    }
    static std::string Text(const std::string& key) { return LocalSave::GetString(key, "<absent>"); }
    static void Add(MissionType type, double amount, int detail = 0) {
        Send::SendMsg(SendType::MissionValueAdd, {type, amount, detail});
    }
    static bool IsGenerated(MissionType type) {
        return type == MissionType::PlayTime || type == MissionType::Earn || type == MissionType::Spend;
    }
};

// Mission rows in the table's text form: id, kind, factory, target, reward.
std::string MissionTable(std::initializer_list<std::tuple<int, const char*, int, int, int>> rows) {
    std::string text =
        "Missions for a test\nMissionId\tMissionType\tMissionMethod\tFactorId\tCondition\tDesc\t"
        "RewardType\tRewardValue\n";
    for (const auto& [id, kind, factory, target, reward] : rows)
        text += std::to_string(id) + "\t" + kind + "\tGlobal\t" + std::to_string(factory) + "\t" +
                std::to_string(target) + "\tMission " + std::to_string(id) + " to {0}\tDiamond\t" +
                std::to_string(reward) + "\n";
    return text;
}

// The shipped table: the first three rows fill the slots; a collected slot takes the next row
// when no other slot has its kind, else a generated mission; floors feed the shared counters.
TEST_F(MissionTest, ShippedRowsAreOfferedInTableOrderAndCollectedSlotsRefill) {
    Boot();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Slot(i).DataID(), i + 1);
        EXPECT_EQ(LocalSave::GetInt("MissionDataID_" + std::to_string(i), -1), i + 1);
        EXPECT_EQ(LocalSave::GetInt("MissionState_" + std::to_string(i + 1), -1), 1);
    }
    EXPECT_EQ(Slot(2).MissionType(), MissionType::ReachFloor);
    EXPECT_EQ(Slot(2).TargetValue(), 3.0);
    EXPECT_EQ(Slot(2).GetDesc(), "Build machine {0}");
    EXPECT_EQ(RowState(4), MissionState::Idle);
    EXPECT_EQ(Mgr().CompleteCount(), 0);

    MetaBusRecorder bus({SendType::MissionTip, SendType::MissionValueChange, SendType::DiamondChange,
                         SendType::MissionComplete});
    Floor(1, 1).UpgradeSuccess(); // floor 1 of factory 1: UnlockFactory, ReachFloorAny 1, ReachFloor 1
    EXPECT_EQ(Text("UnlockFactory"), "1");
    EXPECT_EQ(Text("ReachFloorAny"), "1");
    EXPECT_EQ(Text("ReachFloor_1"), "1");
    EXPECT_EQ(bus.Count(SendType::MissionValueChange), 3);
    EXPECT_EQ(bus.Count(SendType::MissionTip), 1);
    EXPECT_EQ(Mgr().CompleteCount(), 1);
    EXPECT_TRUE(Slot(0).CanComplete());
    EXPECT_EQ(Slot(1).CurValue(), 1.0);
    EXPECT_FALSE(Slot(1).CanComplete());

    // Collect slot 0: row 4 is next but its kind is in slot 1, so slot 0 gets a generated mission.
    bus.Clear();
    const double diamonds = CurrencyMgr::Instance().Diamond();
    Slot(0).CompleteMission();
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds + 5);
    EXPECT_EQ(bus.Kinds(), (std::vector<SendType>{SendType::DiamondChange, SendType::MissionTip,
                                                  SendType::MissionComplete}));
    EXPECT_EQ(bus.records.back().args.at(0).As<int32_t>(), 0);
    EXPECT_EQ(RowState(1), MissionState::Complete);
    EXPECT_EQ(LocalSave::GetInt("MissionState_1", -1), 2);
    EXPECT_EQ(RowState(4), MissionState::Idle);
    EXPECT_EQ(Slot(0).DataID(), 0);
    EXPECT_TRUE(IsGenerated(Slot(0).MissionType()));
    EXPECT_GT(Slot(0).TargetValue(), 0.0);
    EXPECT_EQ(Mgr().CompleteCount(), 0);
    Slot(0).CompleteMission(); // not reached: nothing happens
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds + 5);

    // Floor 2 completes slot 1; collecting it frees the kind, so row 4 follows; row 5 still waits.
    Floor(1, 2).UpgradeSuccess();
    EXPECT_EQ(Text("ReachFloorAny"), "2");
    ASSERT_TRUE(Slot(1).CanComplete());
    Slot(1).CompleteMission();
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds + 10);
    EXPECT_EQ(Slot(1).DataID(), 4);
    EXPECT_EQ(Slot(1).TargetValue(), 5.0);
    EXPECT_EQ(Slot(1).CurValue(), 2.0) << "a table mission reads its kind's counter";
    EXPECT_EQ(RowState(4), MissionState::Doing);
    EXPECT_EQ(RowState(5), MissionState::Idle);
}

// Strict order: a row whose kind is taken blocks every later row. With no income only play time
// can be generated; a slot with nothing to offer stays empty until some slot is collected.
TEST_F(MissionTest, ABlockedRowBlocksLaterRowsAndAnEmptySlotWaitsForTheNextCollection) {
    UseTable("mission", MissionTable({{1, "UnlockFactory", 0, 1, 5},
                                      {2, "UnlockFactory", 0, 1, 6},
                                      {3, "ReachFloorAny", 0, 2, 7}}));
    Boot();
    ASSERT_EQ(FactoryMgr::Instance().FactoriesPerSecondIncome, 0.0);
    EXPECT_EQ(Slot(0).DataID(), 1);
    EXPECT_EQ(Slot(1).DataID(), 0);
    EXPECT_EQ(Slot(1).MissionType(), MissionType::PlayTime);
    EXPECT_EQ(Slot(1).GetDesc(), "Play for {0}m");
    EXPECT_EQ(Slot(2).MissionType(), MissionType::Null) << "row 3 is free but comes after row 2";
    EXPECT_EQ(Slot(2).TargetValue(), 0.0);
    EXPECT_EQ(Slot(2).GetDesc(), "");
    EXPECT_EQ(RowState(2), MissionState::Idle);
    EXPECT_EQ(RowState(3), MissionState::Idle);

    Floor(1, 1).UpgradeSuccess();
    ASSERT_GT(FactoryMgr::Instance().FactoriesPerSecondIncome, 0.0);
    ASSERT_TRUE(Slot(0).CanComplete());

    // Slot 0 takes row 2, which the counter already satisfies; the empty slot 2 takes row 3.
    Slot(0).CompleteMission();
    EXPECT_EQ(Slot(0).DataID(), 2);
    EXPECT_TRUE(Slot(0).CanComplete());
    EXPECT_EQ(Slot(2).DataID(), 3);
    EXPECT_EQ(Slot(2).GetDesc(), "Mission 3 to {0}");
    EXPECT_EQ(Mgr().CompleteCount(), 1);

    // No rows left: slot 0 gets a cash mission, since play time is in slot 1 and there is income.
    Slot(0).CompleteMission();
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 11.0);
    const MissionType cash = Slot(0).MissionType();
    EXPECT_TRUE(cash == MissionType::Earn || cash == MissionType::Spend);

    // Play time advances by the minute; its progress has a key of its own.
    const int minutes = static_cast<int>(Slot(1).TargetValue());
    ASSERT_GE(minutes, 5);
    for (int i = 0; i < minutes; ++i)
        Add(MissionType::PlayTime, 1.0);
    EXPECT_EQ(Text("MissionCur_1"), std::to_string(minutes));
    EXPECT_TRUE(Slot(1).CanComplete());

    // Cash missions follow the wallet.
    const double target = Slot(0).TargetValue();
    if (cash == MissionType::Earn)
        CurrencyMgr::Instance().AddCoin(target);
    else
        CurrencyMgr::Instance().MinusCoin(target);
    EXPECT_TRUE(Slot(0).CanComplete());
    EXPECT_EQ(Text("MissionCur_0"), SaveFormat::FormatWhole(target));
    EXPECT_EQ(Mgr().CompleteCount(), 2);
}

// A generated mission is play time of 5 to 8 minutes, or earning or spending 20 to 50 minutes of
// the current income; its reward is 3 to 6 diamonds, tied to the same draw.
TEST_F(MissionTest, GeneratedMissionsAreSizedToTheCurrentIncome) {
    Boot();
    struct Case {
        double income;
        std::set<MissionType> kinds;
    };
    const Case cases[] = {{0.0, {MissionType::PlayTime}},
                          {40.0, {MissionType::PlayTime, MissionType::Earn, MissionType::Spend}},
                          {1234.5, {MissionType::PlayTime, MissionType::Earn, MissionType::Spend}}};
    MissionInfo& slot = Slot(0);
    for (const Case& c : cases) {
        FactoryMgr::Instance().FactoriesPerSecondIncome = c.income;
        std::set<MissionType> kinds;
        std::set<int> draws;
        for (int i = 0; i < 200; ++i) {
            slot.SetMissionType(MissionType::Null);
            Mgr().SetMissionInfo(slot); // row 4 is next, its kind is in slot 1: always generated
            const MissionType kind = slot.MissionType();
            kinds.insert(kind);
            int r = 0;
            if (kind == MissionType::PlayTime) {
                r = static_cast<int>(slot.TargetValue()) - 4;
                EXPECT_EQ(slot.GetDesc(), "Play for {0}m");
            } else {
                const double perTen = c.income * 10.0 * 60.0;
                r = static_cast<int>(std::lround(slot.TargetValue() / perTen)) - 1;
                EXPECT_EQ(slot.TargetValue(), Money::RoundHalfEven(perTen * (r + 1))) << c.income;
                EXPECT_EQ(slot.GetDesc(), kind == MissionType::Earn ? "Earn {0} cash" : "Spend {0} cash");
            }
            ASSERT_GE(r, 1) << c.income;
            ASSERT_LE(r, 4) << c.income;
            EXPECT_EQ(slot.Reward(), r + 2);
            draws.insert(r);
            EXPECT_EQ(slot.DataID(), 0);
            EXPECT_EQ(slot.CurValue(), 0.0);
            EXPECT_EQ(LocalSave::GetInt("MissionType_0", -1), static_cast<int>(kind));
            EXPECT_EQ(Text("MissionTarget_0"), SaveFormat::FormatWhole(slot.TargetValue()));
            EXPECT_EQ(LocalSave::GetInt("MissionReward_0", -1), slot.Reward());
            EXPECT_EQ(Text("MissionCur_0"), "0");
        }
        EXPECT_EQ(kinds, c.kinds) << "income " << c.income;
        EXPECT_EQ(draws, (std::set<int>{1, 2, 3, 4})) << "income " << c.income;
    }
    EXPECT_EQ(Text("MissionTarget_0").find('.'), std::string::npos) << "whole-number form";

    // An income at the top of the double range saturates instead of becoming infinite.
    FactoryMgr::Instance().FactoriesPerSecondIncome = 1e306;
    for (int i = 0; i < 50; ++i) {
        slot.SetMissionType(MissionType::Null);
        Mgr().SetMissionInfo(slot);
        EXPECT_TRUE(std::isfinite(slot.TargetValue()));
    }
}

// The shared counters: "UnlockFactory" counts floor-1 builds, the floor counters keep the highest
// floor seen, each under the kind's name plus the factory; stored in the general number form.
TEST_F(MissionTest, FloorEventsKeepTheHighestFloorUnderTheCatalogKeys) {
    Boot();
    struct Case {
        MissionType type;
        double amount;
        int detail;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {MissionType::ReachFloor, 23.0, 3, "ReachFloor_3", "23"},
        {MissionType::ReachFloorAny, 23.0, 0, "ReachFloorAny", "23"},
        {MissionType::ReachFloor, 21.0, 3, "ReachFloor_3", "23"}, // lower: unchanged
        {MissionType::ReachFloorAny, 21.0, 0, "ReachFloorAny", "23"},
        {MissionType::ReachFloor, 2.5, 7, "ReachFloor_7", "2"}, // whole, halves to even
        {MissionType::ReachFloor, 3.5, 7, "ReachFloor_7", "4"},
        {MissionType::ReachFloor, 1.5e20, 8, "ReachFloor_8", "1.5E+20"},
        {MissionType::UnlockFactory, 9.0, 9, "UnlockFactory", "1"}, // the amount is not used
        {MissionType::UnlockFactory, 1.0, 1, "UnlockFactory", "2"},
    };
    for (const Case& c : cases) {
        Add(c.type, c.amount, c.detail);
        EXPECT_EQ(Text(c.key), c.text) << c.key << " after " << c.amount;
    }
    EXPECT_EQ(Text("ReachFloor_9"), "<absent>");
    EXPECT_EQ(Text("ReachFloor"), "<absent>");
    EXPECT_EQ(Slot(1).CurValue(), 23.0);
    EXPECT_EQ(Slot(0).CurValue(), 2.0);

    // Cash and play time keep no counter.
    Add(MissionType::Earn, 500.0);
    Add(MissionType::PlayTime, 1.0);
    EXPECT_FALSE(LocalSave::HasKey("Earn"));
    EXPECT_FALSE(LocalSave::HasKey("PlayTime"));

    // Text that is no number reads as 0, with an error; a malformed message changes nothing.
    engine::LogCapture log;
    LocalSave::SetString("ReachFloor_4", "twelve");
    Add(MissionType::ReachFloor, 12.0, 4);
    EXPECT_EQ(Text("ReachFloor_4"), "12");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ReachFloor_4"));
    Send::SendMsg(SendType::MissionValueAdd, {MissionType::ReachFloorAny, 40, 0});
    Add(MissionType::ReachFloorAny, std::nan(""));
    EXPECT_EQ(Text("ReachFloorAny"), "23");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "MissionValueAdd"), 2u);
}

// Slots, generated missions, row states and counters are in the save the moment they change; a
// restart reads every slot back as it was.
TEST_F(MissionTest, SlotsAndCountersSurviveARestart) {
    LoadTables();
    const std::filesystem::path report = saveDir.Path() / "child.txt";
    const int child = RunInChild([&] {
        InitManagers();
        Floor(1, 1).UpgradeSuccess();
        Add(MissionType::ReachFloor, 14.0, 2);
        Slot(0).CompleteMission(); // generated mission in slot 0
        const MissionType kind = Slot(0).MissionType();
        Add(kind, 2.6); // 3 after rounding
        std::ofstream(report) << static_cast<int>(kind) << ' '
                              << SaveFormat::FormatWhole(Slot(0).TargetValue()) << ' ' << Slot(0).Reward()
                              << ' ' << SaveFormat::FormatWhole(Slot(0).CurValue());
        LocalSave::SaveAll();
        return Slot(0).CurValue() == 3.0 ? 0 : 1;
    });
    ASSERT_EQ(child, 0);
    std::ifstream in(report);
    int kind = 0;
    std::string target;
    int reward = 0;
    std::string cur;
    in >> kind >> target >> reward >> cur;
    ASSERT_TRUE(in) << "the child's report";

    InitManagers();
    EXPECT_EQ(static_cast<int>(Slot(0).MissionType()), kind);
    EXPECT_EQ(SaveFormat::FormatWhole(Slot(0).TargetValue()), target);
    EXPECT_EQ(Slot(0).Reward(), reward);
    EXPECT_EQ(cur, "3");
    EXPECT_EQ(Slot(0).CurValue(), 3.0);
    EXPECT_EQ(Slot(0).DataID(), 0);
    EXPECT_EQ(Slot(1).DataID(), 2);
    EXPECT_EQ(Slot(1).CurValue(), 1.0);
    EXPECT_EQ(Slot(2).DataID(), 3);
    EXPECT_EQ(Slot(2).CurValue(), 1.0);
    EXPECT_EQ(RowState(1), MissionState::Complete);
    EXPECT_EQ(RowState(4), MissionState::Idle);
    EXPECT_EQ(MissionMgr::GetAccumulator("ReachFloor_2"), 14.0);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 5.0);
    EXPECT_EQ(Mgr().CompleteCount(), 0);
    // The next floor event continues from the stored counters.
    Add(MissionType::ReachFloorAny, 3.0);
    EXPECT_EQ(Slot(1).CurValue(), 3.0);
    EXPECT_TRUE(Slot(1).CanComplete());
}

// The world reset: the UnlockFactory and plain ReachFloor counters and those the slots read go to
// 0, other counters stay; every row is offered again from the top.
TEST_F(MissionTest, WorldResetClearsTheSlotsCountersAndStartsTheTableOver) {
    Boot();
    Floor(1, 1).UpgradeSuccess();
    Slot(0).CompleteMission(); // row 1 collected, slot 0 generated
    Add(MissionType::ReachFloor, 15.0, 2);
    LocalSave::SetString("ReachFloor", "4");
    const MissionType kind = Slot(0).MissionType();
    Add(kind, 2.0);
    ASSERT_EQ(Text("MissionCur_0"), "2");
    const double diamonds = CurrencyMgr::Instance().Diamond();

    ResetWorldMgr::Instance().Reset();

    const std::map<std::string, std::string> counters = {{"UnlockFactory", "0"}, {"ReachFloor", "0"},
                                                         {"ReachFloorAny", "0"}, {"ReachFloor_1", "0"},
                                                         {"ReachFloor_2", "15"}, {"MissionCur_0", "0"}};
    for (const auto& [key, text] : counters)
        EXPECT_EQ(Text(key), text) << key;
    for (const auto& data : Mgr().MissionDataList()) {
        const int id = data->refMission->MissionId;
        EXPECT_EQ(data->State(), id <= 3 ? MissionState::Doing : MissionState::Idle) << id;
        EXPECT_EQ(LocalSave::GetInt("MissionState_" + std::to_string(id), -1), id <= 3 ? 1 : 0) << id;
    }
    ASSERT_EQ(Mgr().CurMissionList().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Slot(i).DataID(), i + 1);
        EXPECT_EQ(Slot(i).CurValue(), 0.0);
    }
    EXPECT_EQ(Mgr().CompleteCount(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds) << "diamonds survive the reset";
}

// A saved slot that names a row the table no longer has falls back to the slot's own keys; keys
// that hold nothing usable are logged and the slot is refilled.
TEST_F(MissionTest, UnusableSlotKeysAreLoggedAndTheSlotRefilled) {
    LoadTables();
    LocalSave::SetInt("MissionDataID_0", 999);
    LocalSave::SetInt("MissionType_0", static_cast<int>(MissionType::Earn));
    LocalSave::SetString("MissionTarget_0", "5000");
    LocalSave::SetInt("MissionReward_0", 4);
    LocalSave::SetString("MissionCur_0", "100");
    LocalSave::SetInt("MissionType_1", 7);
    LocalSave::SetString("MissionTarget_1", "300");
    LocalSave::SetString("MissionTarget_2", "lots");
    LocalSave::SetInt("MissionState_5", 9);
    engine::LogCapture log;
    InitManagers();

    EXPECT_EQ(Slot(0).MissionType(), MissionType::Earn);
    EXPECT_EQ(Slot(0).TargetValue(), 5000.0);
    EXPECT_EQ(Slot(0).CurValue(), 100.0);
    EXPECT_EQ(Slot(0).Reward(), 4);
    EXPECT_EQ(Slot(1).DataID(), 1) << "an unknown kind leaves the slot to be refilled";
    EXPECT_EQ(Slot(2).DataID(), 2);
    EXPECT_EQ(RowState(5), MissionState::Idle);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MissionType_1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MissionTarget_2"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MissionState_5"));
}

} // namespace
} // namespace meta_test
