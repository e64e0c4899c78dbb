/*
 * Checks how CEOMgr hires, levels and resets CEOs, through levels, the diamond balance, saved
 * values and messages. Start sets up the wallet and then the CEOs; tests with a small table of
 * their own must load it before that, because Init builds the CEO list from the rows. Hiring and
 * upgrading send CEOUpgrade, on which the skill sums behind GetTypeAddition are brought up to
 * date. Tests that set Lv directly call RefreshAddition themselves when they need the sums.
 */
#include "economy/CEOMgr.h"
#include "core/Subscriptions.h"

#include "WalletTestSupport.h"
#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "economy/CurrencyMgr.h"
#include "engine/core/Random.h"
#include "save/LocalSave.h"

#include <array>
#include <filesystem>
#include <fstream>

using engine::LogCapture;
using engine::LogLevel;
using wallet_test::BusRecorder;
using wallet_test::EconomyTest;
using wallet_test::RunInChild;

namespace {

class CEOMgrTest : public EconomyTest {
protected:
    void Start(double diamonds) {
        CurrencyMgr::Instance().Init();
        // Set after the wallet's Init, so the test's balance replaces one read from a save.
        CurrencyMgr::Instance().Diamond(diamonds);
        ceos.Init();
    }
    int LevelOf(int index) { return ceos.GetInfo(index)->Lv(); }

    // A small CEO table of its own: weights 10, 30 and 60, a 5 % price cut per level on the upper
    // floors, and skill lists with a missing key and a piece that is no number.
    void UseFixtureTables() {
        const std::filesystem::path root = fixtureDir.Path();
        std::filesystem::create_directories(root / "refdata");
        // Each temporary stream closes at the end of its statement, so both files are complete
        // before the loads below.
        std::ofstream(root / "refdata" / "ceo.txt", std::ios::binary)
            << "fixture CEOs\nIndex\tName\tSkills\tProbability\tCost\tIcon\tDesc\tBuildingID\tBuildingName\n"
               "1\tAda\t1\t10\t10\tceo_a\td\t1\tSawmill\n"
               "2\tBo\t2,77\t30\t12\tceo_b\td\t2\tWorkshop\n"
               "3\tCy\t1,x,2\t60\t14\tceo_c\td\t3\tKiln\n";
        std::ofstream(root / "refdata" / "ceoskill.txt", std::ios::binary)
            << "fixture skills\nIndex\tCEOSkillType\tDesc\tAdd\n"
               "1\tUpgradePrice2\td\t-0.05\n"
               "2\tProfits\td\t0.1\n";
        engine::Paths::SetAssetsDir(root);
        // The real rows are removed first, or they could stay in the maps beside the three fixture
        // rows.
        RefCEO::cacheMap.Clear();
        RefCEOSkill::cacheMap.Clear();
        RefDataMgr::LoadGeneric(RefTableLoadOf<RefCEO>());
        RefDataMgr::LoadGeneric(RefTableLoadOf<RefCEOSkill>());
        ASSERT_EQ(RefCEO::cacheMap.Count(), 3u);
    }

    testing_support::TempDir fixtureDir;
    CEOMgr& ceos = CEOMgr::Instance();
};

TEST_F(CEOMgrTest, HiresInTheFixedOrderAtRisingPrices) {
    Start(100);
    BusRecorder bus{SendType::CEOUpgrade};
    EXPECT_TRUE(ceos.HasCEOLock());
    // The argument 0 prices the next hire by the hires made so far, 20 diamonds for each: 0, then
    // 20, then 40.
    EXPECT_EQ(ceos.GetHireCost(0), 0.0);

    ceos.RandomHire(false); // the first paid hire: free, and always the table's first CEO
    EXPECT_EQ(LevelOf(1), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 100.0);
    EXPECT_EQ(ceos.HireCount(), 1);
    EXPECT_EQ(bus.Count(SendType::CEOUpgrade), 1);
    EXPECT_TRUE(bus.Last(SendType::CEOUpgrade).args.empty());

    EXPECT_EQ(ceos.GetHireCost(0), 20.0);
    ceos.RandomHire(false);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 80.0);
    EXPECT_EQ(ceos.GetHireCost(0), 40.0);
    ceos.RandomHire(false);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 40.0);
    EXPECT_EQ(ceos.HireCount(), 3);
    EXPECT_EQ(LocalSave::GetInt("HireCEOCount", -1), 3);

    int hired = 0;
    for (const auto& info : ceos.infoList) {
        // Which CEO a later hire picks is random, so the test checks the levels and their sum
        // instead of names.
        EXPECT_LE(info->Lv(), 1); // a hire never levels up someone already on the staff
        hired += info->Lv();
    }
    EXPECT_EQ(hired, 3);

    ceos.RandomHire(false); // 60 needed, 40 held
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 40.0);
    EXPECT_EQ(ceos.HireCount(), 3);
    // The refused hire sends nothing, so the count stays at one message per successful hire.
    EXPECT_EQ(bus.Count(SendType::CEOUpgrade), 3);
    // Building 4 costs 4 x 20, whatever the hire count is.
    EXPECT_EQ(ceos.GetHireCost(4), 80.0); // a building id prices by itself
}

TEST_F(CEOMgrTest, WhenEveryCEOIsHiredTheHireButtonDoesNothingAndChargesNothing) {
    Start(1e6);
    for (size_t i = 0; i < ceos.infoList.size(); ++i)
        ceos.RandomHire(false);
    EXPECT_FALSE(ceos.HasCEOLock());
    for (const auto& info : ceos.infoList)
        EXPECT_EQ(info->Lv(), 1);
    const double before = CurrencyMgr::Instance().Diamond();
    // The first of the eight hires is free and the other seven cost 20 to 140, which is 560 in
    // all.
    EXPECT_EQ(before, 1e6 - 20.0 * (1 + 2 + 3 + 4 + 5 + 6 + 7));
    BusRecorder bus{SendType::CEOUpgrade, SendType::DiamondChange};
    ceos.RandomHire(false);
    // The free hire has to stop as well when no candidate is left.
    ceos.RandomHire(true);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), before);
    EXPECT_EQ(ceos.HireCount(), 8);
    EXPECT_TRUE(bus.records.empty());
}

TEST_F(CEOMgrTest, FirstPaidHireDoesNotLevelUpTheFirstCEOWhenAlreadyHired) {
    Start(100);
    // The hire count is still 0, so the rule for the first paid hire would point at this CEO
    // again. The hire must go to someone else, which makes two on the staff.
    ceos.GetInfo(1)->Lv(1); // hired by a free hire before any paid one
    ceos.RandomHire(false);
    EXPECT_EQ(LevelOf(1), 1);
    EXPECT_EQ(ceos.HireCount(), 1);
    int hired = 0;
    for (const auto& info : ceos.infoList)
        hired += info->Lv();
    EXPECT_EQ(hired, 2);
}

TEST_F(CEOMgrTest, TheDrawWalksTheRunningSumsOfTheWeights) {
    UseFixtureTables();
    Start(0);
    std::vector<CEOInfo*> candidates;
    for (const auto& info : ceos.infoList)
        candidates.push_back(info.get());
    struct Case {
        int r, index;
    };
    // The weights 10, 30 and 60 give running sums of 10, 40 and 100, and draws start at 1. A draw
    // equal to a sum still belongs to that CEO: 10 picks the first and 11 the second. A draw past
    // the total, such as 101, falls to the last.
    const Case cases[] = {{1, 1}, {10, 1}, {11, 2}, {40, 2}, {41, 3}, {100, 3}, {101, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(CEOMgr::ChooseCandidate(candidates, c.r)->refCEO->Index, c.index) << "draw " << c.r;
    // With no candidates there is nobody to fall back on, so the result is null.
    EXPECT_EQ(CEOMgr::ChooseCandidate({}, 5), nullptr);
}

TEST_F(CEOMgrTest, RandomHiresFollowTheTableWeights) {
    UseFixtureTables();
    Start(0);
    engine::Random::Shared().Seed(7);
    std::array<int, 3> hires{};
    const int rounds = 3000;
    for (int i = 0; i < rounds; ++i) {
        // Everyone is dismissed before each round, because hired CEOs are no longer candidates and
        // would distort the shares.
        for (const auto& info : ceos.infoList)
            info->Lv(0);
        ceos.HireCount(5);     // past the fixed first hire
        ceos.RandomHire(true); // free: no diamonds needed
        // All levels were 0, so exactly one is now 1, and the counts must add up to the number of
        // rounds.
        for (size_t k = 0; k < hires.size(); ++k)
            hires[k] += ceos.infoList[k]->Lv();
    }
    EXPECT_EQ(hires[0] + hires[1] + hires[2], rounds);
    EXPECT_NEAR(hires[0] / double(rounds), 0.10, 0.03);
    EXPECT_NEAR(hires[1] / double(rounds), 0.30, 0.03);
    EXPECT_NEAR(hires[2] / double(rounds), 0.60, 0.03);
    EXPECT_EQ(ceos.HireCount(), 5); // a free hire does not count
}

TEST_F(CEOMgrTest, SkillAdditionsSumLevelsTimesAddPerEffect) {
    // Opened before the tables are set up, because the errors arise while the skill lists are
    // built.
    LogCapture log;
    UseFixtureTables();
    Start(0);
    // Skill pieces that are no key, or name no row, are skipped with an error.
    EXPECT_EQ(ceos.GetInfo(2)->skillList.size(), 1u);
    // One bad piece does not spoil the rest of the list: of "1,x,2" both 1 and 2 are kept.
    EXPECT_EQ(ceos.GetInfo(3)->skillList.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "error RefCEOSkill key:77"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"x\""));

    EXPECT_EQ(ceos.GetTypeAddition(CEOSkillType::UpgradePrice2), 0.0f);
    // An effect without an entry reads as 0, so callers need no test of their own.
    EXPECT_EQ(ceos.GetTypeAddition(CEOSkillType::AwayTime), 0.0f); // no skill of that effect at all
    ceos.GetInfo(1)->Lv(3);
    ceos.RefreshAddition();
    // Upgrade prices of the upper floors are multiplied by 1 - 0.15.
    EXPECT_FLOAT_EQ(ceos.GetTypeAddition(CEOSkillType::UpgradePrice2), -0.15f);
    EXPECT_FLOAT_EQ(1.0f + ceos.GetTypeAddition(CEOSkillType::UpgradePrice2), 0.85f);
    // The share of one CEO for one skill: level 3 x -0.05.
    EXPECT_FLOAT_EQ(ceos.GetInfo(1)->GetSkillAddition(*RefCEOSkill::GetRef(1)), -0.15f);

    ceos.GetInfo(3)->Lv(2);
    ceos.RefreshAddition();
    // Levels 3 and 2 of the two CEOs with this skill add up to -0.25.
    EXPECT_FLOAT_EQ(ceos.GetTypeAddition(CEOSkillType::UpgradePrice2), -0.05f * 3 + -0.05f * 2);
    // The second CEO has this skill too but is not hired, so level 0 adds nothing and the third's
    // 2 x 0.1 remains.
    EXPECT_FLOAT_EQ(ceos.GetTypeAddition(CEOSkillType::Profits), 0.2f);
}

// Registered at Init, so listeners registered later (the factory manager) read fresh sums.
struct AdditionReader {
    float seen = 0;
    void OnCEOUpgrade(MsgArgs) { seen = CEOMgr::Instance().GetTypeAddition(CEOSkillType::Profits); }
};

TEST_F(CEOMgrTest, LevelUpsPayTheRisingPriceAndRefreshTheSumsBeforeLaterListeners) {
    Start(30);
    AdditionReader reader;
    // Declared after reader, so it is destroyed first, while the object it refers to still exists.
    Subscriptions subscriptions;
    subscriptions.Add<&AdditionReader::OnCEOUpgrade>(SendType::CEOUpgrade, &reader);
    ceos.RandomHire(false); // Oliver Oak: Profits 0.2 per level, Cost 10
    EXPECT_FLOAT_EQ(reader.seen, 0.2f);
    CEOInfo& oliver = *ceos.GetInfo(1);
    // The price rises by 2 with each level: 10 at level 1, 12 at level 2 and 14 at level 3. The
    // balance goes from 30 to 20 and then 8.
    EXPECT_EQ(oliver.GetCost(), 10.0);
    oliver.Upgrade(false);
    EXPECT_EQ(oliver.Lv(), 2);
    EXPECT_EQ(LocalSave::GetInt("CEOLv_1", -1), 2);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 20.0);
    EXPECT_FLOAT_EQ(reader.seen, 0.4f);
    EXPECT_EQ(oliver.GetCost(), 12.0);
    oliver.Upgrade(false);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 8.0);
    EXPECT_EQ(oliver.GetCost(), 14.0);

    BusRecorder bus{SendType::CEOUpgrade, SendType::DiamondChange};
    oliver.Upgrade(false); // 14 > 8: nothing
    EXPECT_EQ(oliver.Lv(), 3);
    EXPECT_TRUE(bus.records.empty());
    // The flag makes the upgrade free; the level rises although 8 diamonds would not pay for it.
    oliver.Upgrade(true);
    EXPECT_EQ(oliver.Lv(), 4);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 8.0);
    EXPECT_FALSE(oliver.IsMax());
    oliver.Upgrade(true);
    // Level 5 is the top, and 5 x 0.2 gives the full 1.0.
    EXPECT_TRUE(oliver.IsMax());
    EXPECT_FLOAT_EQ(reader.seen, 1.0f);
}

TEST_F(CEOMgrTest, DirectHireChargesByBuildingWithoutCountingOrTesting) {
    Start(50);
    ceos.HireCEO(*ceos.GetInfo(3)); // building 3: 60 diamonds, the balance is not tested
    EXPECT_EQ(LevelOf(3), 1);
    // 50 - 60. HireCEO charges without looking at the balance, so a caller has to check that
    // first.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), -10.0);
    // The count is untouched, so this hire does not make the next random one dearer.
    EXPECT_EQ(ceos.HireCount(), 0);
    EXPECT_EQ(ceos.GetInfo(99), nullptr);

    CurrencyMgr::Instance().Diamond(0);
    EXPECT_FALSE(ceos.CanUnlockOrUpgrade());
    // 20 diamonds cover the cheapest hire still open, and one affordable step is enough for the
    // answer to be true.
    CurrencyMgr::Instance().Diamond(20); // building 1 hires for 20
    EXPECT_TRUE(ceos.CanUnlockOrUpgrade());
}

TEST_F(CEOMgrTest, ResetMakesTheNextHireFreeAndTheFirstCEOAgain) {
    Start(1000);
    for (int i = 0; i < 4; ++i)
        ceos.RandomHire(false);
    // Raises one level to 2, so that Reset has more to clear than plain hires.
    ceos.GetInfo(1)->Upgrade(false);
    ASSERT_GT(ceos.GetTypeAddition(CEOSkillType::Profits), 0.0f);
    ceos.Reset();
    EXPECT_EQ(ceos.HireCount(), 0);
    EXPECT_EQ(LocalSave::GetInt("HireCEOCount", -1), 0);
    for (const auto& info : ceos.infoList) {
        EXPECT_EQ(info->Lv(), 0);
        EXPECT_EQ(LocalSave::GetInt(info->SaveKey(), -1), 0);
    }
    // The entries stay in the map with the value 0; the sums do not wait for the next upgrade
    // message.
    for (const auto& [type, value] : ceos.additionDic)
        EXPECT_EQ(value, 0.0f) << static_cast<int>(type);
    const double diamonds = CurrencyMgr::Instance().Diamond();
    ceos.RandomHire(false);
    EXPECT_EQ(LevelOf(1), 1);
    // The count is back at 0, so the price is 0 again and the balance does not move.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds);
}

TEST_F(CEOMgrTest, LevelsAndHireCountSurviveARestart) {
    const int code = RunInChild([] {
        CurrencyMgr::Instance().Init();
        CurrencyMgr::Instance().Diamond(100);
        CEOMgr& c = CEOMgr::Instance();
        c.Init();
        c.RandomHire(false);
        // The second hire picks at random among the others, so its skills are not known to the
        // checks below.
        c.RandomHire(false);
        c.GetInfo(1)->Upgrade(false);
        LocalSave::SaveAll();
        return 0;
    });
    ASSERT_EQ(code, 0);
    Start(0);
    EXPECT_EQ(ceos.HireCount(), 2);
    EXPECT_EQ(LevelOf(1), 2);
    int levels = 0;
    for (const auto& info : ceos.infoList)
        levels += info->Lv();
    // The first CEO at level 2 plus the other at level 1.
    EXPECT_EQ(levels, 3);
    // The sums are rebuilt from the saved levels at start: Oliver Oak adds 0.2 profit per level.
    EXPECT_GE(ceos.GetTypeAddition(CEOSkillType::Profits), 0.4f - 1e-6f);
    // Lower bounds are used because the randomly hired CEO may add to the same effects.
    EXPECT_GE(ceos.GetTypeAddition(CEOSkillType::AwayTime), 20.0f); // and 10 minutes away per level
}

} // namespace
