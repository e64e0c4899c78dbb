/*
 * Checks the wallet's two balances through their setters, add and spend calls, the messages they
 * send and the text they leave in the save. A typical case calls Init, sets up a BusRecorder,
 * changes a balance, then compares the balance, the recorded messages and the LocalSave string.
 * The recorder comes up after the balance is prepared, so that setup messages are not counted.
 * Restart cases build balances in a child run and read them back here, which makes the save the
 * only link between the two.
 */
#include "economy/CurrencyMgr.h"
#include "core/Subscriptions.h"

#include "WalletTestSupport.h"
#include "config/RefEnums.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"

#include <cmath>
#include <limits>

using engine::LogCapture;
using engine::LogLevel;
using wallet_test::BusRecorder;
using wallet_test::EconomyTest;
using wallet_test::RunInChild;

namespace {

constexpr double DOUBLE_MAX = std::numeric_limits<double>::max();

class CurrencyMgrTest : public EconomyTest {
protected:
    // Bound after the EconomyTest constructor has run, since a base class is built before the
    // members of a derived one. Init is left to each test, so that a test can prepare the save or
    // a recorder first.
    CurrencyMgr& wallet = CurrencyMgr::Instance();
};

// The 200 starting cash is a default held in memory, not a saved value. Adding diamonds must write
// the Diamond key alone and leave Gold absent.
TEST_F(CurrencyMgrTest, FreshStartHas200CashAndNoDiamondsAndWritesOnlyWhatChanges) {
    wallet.Init();
    EXPECT_EQ(wallet.Gold(), 200.0);
    EXPECT_EQ(wallet.Diamond(), 0.0);
    EXPECT_FALSE(LocalSave::HasKey("Gold"));
    EXPECT_FALSE(LocalSave::HasKey("Diamond"));

    wallet.AddDiamond(3);
    EXPECT_EQ(LocalSave::GetString("Diamond", ""), "3");
    EXPECT_FALSE(LocalSave::HasKey("Gold"));
}

TEST_F(CurrencyMgrTest, InitSendsNothing) {
    // Subscribed before Init, because a message sent during Init would otherwise go unseen.
    BusRecorder bus{SendType::GoldChange, SendType::DiamondChange, SendType::MissionValueAdd};
    wallet.Init();
    EXPECT_TRUE(bus.records.empty());
}

// The balance rounds halves to even; the announced change is the exact requested one.
TEST_F(CurrencyMgrTest, AddCoinRoundsHalvesToEvenAndAnnouncesTheUnroundedChange) {
    struct Case {
        double start, add, balance;
    };
    const Case cases[] = {{0, 2.5, 2},   {0, 3.5, 4},   {0, 0.5, 0},  {0, 1.5, 2},
                          {0, -2.5, -2}, {10, 0.4, 10}, {10, 0.6, 11}};
    wallet.Init();
    for (const Case& c : cases) {
        // Set before the recorder exists, so the single GoldChange expected below belongs to
        // AddCoin.
        wallet.Gold(c.start);
        BusRecorder bus{SendType::GoldChange};
        wallet.AddCoin(c.add);
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.add);
        EXPECT_EQ(wallet.Gold(), c.balance);
        ASSERT_EQ(bus.Count(SendType::GoldChange), 1);
        const auto& msg = bus.Last(SendType::GoldChange);
        // Written as a subtraction because it is not always equal to c.add in doubles: 10 + 0.4 -
        // 10 gives 0.40000000000000036. The balance for that case is still 10, so listeners hear
        // of a change that rounding has swallowed.
        EXPECT_EQ(MsgArg<double>(msg.Args(), 0), (c.start + c.add) - c.start); // new minus old
        EXPECT_EQ(MsgArg<double>(msg.Args(), 1), c.balance);
        // The save holds the balance itself, so a restart reads back what was held.
        EXPECT_EQ(LocalSave::GetString("Gold", ""), SaveFormat::FormatWhole(c.balance));
    }
}

TEST_F(CurrencyMgrTest, AddCoinAnnouncesTheBalanceThenReportsEarningToMissions) {
    wallet.Init();
    // One recorder takes all three types, so the positions in records show the order across types:
    // the wallet message first, the mission report second.
    BusRecorder bus{SendType::GoldChange, SendType::DiamondChange, SendType::MissionValueAdd};
    wallet.AddCoin(50);
    ASSERT_EQ(bus.records.size(), 2u);
    EXPECT_EQ(bus.records[0].type, SendType::GoldChange);
    EXPECT_EQ(MsgArg<double>(bus.records[0].Args(), 0), 50.0);
    EXPECT_EQ(MsgArg<double>(bus.records[0].Args(), 1), 250.0);
    ASSERT_EQ(bus.records[1].type, SendType::MissionValueAdd);
    const MsgArgs mission = bus.records[1].Args();
    ASSERT_EQ(mission.size(), 3u);
    EXPECT_EQ(MsgArg<MissionType>(mission, 0), MissionType::Earn);
    // Pins the number as well as the name, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(MsgArg<MissionType>(mission, 0)), 200);
    EXPECT_EQ(MsgArg<double>(mission, 1), 50.0);
    EXPECT_EQ(MsgArg<int32_t>(mission, 2), 0);
}

TEST_F(CurrencyMgrTest, NegativeSpendRaisesCashAndReportsTheAmountSpentAsPositive) {
    wallet.Init();
    BusRecorder bus{SendType::GoldChange, SendType::MissionValueAdd};
    // Spending -5 gives 200 + 5 = 205, yet the mission report carries 5 and not -5. The spend of
    // 300 below also reports a positive amount, while its GoldChange keeps the sign.
    wallet.MinusCoin(-5);
    EXPECT_EQ(wallet.Gold(), 205.0);
    const MsgArgs mission = bus.Last(SendType::MissionValueAdd).Args();
    EXPECT_EQ(MsgArg<MissionType>(mission, 0), MissionType::Spend);
    EXPECT_EQ(MsgArg<double>(mission, 1), 5.0);
    EXPECT_EQ(MsgArg<int32_t>(mission, 2), 0);

    bus.Clear();
    wallet.MinusCoin(300); // the wallet does not test the balance: callers do
    EXPECT_EQ(wallet.Gold(), -95.0);
    EXPECT_EQ(MsgArg<double>(bus.Last(SendType::GoldChange).Args(), 0), -300.0);
    EXPECT_EQ(MsgArg<double>(bus.Last(SendType::MissionValueAdd).Args(), 1), 300.0);
}

TEST_F(CurrencyMgrTest, DiamondsAnnounceWithNoArgumentsAndNoMissionReport) {
    wallet.Init();
    BusRecorder bus{SendType::GoldChange, SendType::DiamondChange, SendType::MissionValueAdd};
    wallet.AddDiamond(7.5); // halfway: to even
    EXPECT_EQ(wallet.Diamond(), 8.0);
    // Rounding happens at each step, not once at the end: 7.5 was held as 8, so this leaves 5.5
    // and then 6. An unrounded running sum would have ended at 5.
    wallet.MinusDiamond(2.5);
    EXPECT_EQ(wallet.Diamond(), 6.0); // 5.5 goes to 6
    ASSERT_EQ(bus.records.size(), 2u);
    for (const auto& record : bus.records) {
        EXPECT_EQ(record.type, SendType::DiamondChange);
        EXPECT_TRUE(record.args.empty());
    }
    EXPECT_EQ(LocalSave::GetString("Diamond", ""), "6");
}

// Delivery is synchronous, inside the setter: a listener already reads the new balance.
struct BalanceReader {
    // Starts at a value other than the expected 300, so a handler that never ran cannot pass.
    double seen = -1;
    void OnGoldChange(MsgArgs) { seen = CurrencyMgr::Instance().Gold(); }
};

TEST_F(CurrencyMgrTest, ListenerReadsTheNewBalanceWhileHandlingTheChange) {
    wallet.Init();
    BalanceReader reader;
    // Declared after reader and therefore destroyed before it, so the registered pointer does not
    // outlive its object.
    Subscriptions subscriptions;
    subscriptions.Add<&BalanceReader::OnGoldChange>(SendType::GoldChange, &reader);
    wallet.AddCoin(100);
    subscriptions.Clear();
    EXPECT_EQ(reader.seen, 300.0);
}

TEST_F(CurrencyMgrTest, BalancesSurviveARestart) {
    const int code = RunInChild([] {
        // Fetches the instance inside the lambda instead of using the fixture's member, so the
        // balances are built wholly on the child's side.
        CurrencyMgr& w = CurrencyMgr::Instance();
        w.Init();
        w.AddCoin(1234);
        w.MinusCoin(34);
        w.AddDiamond(56);
        // Has to come before the return: the parent's Init can find only what the child has
        // stored. The expected cash is 200 + 1234 - 34 = 1400.
        LocalSave::SaveAll();
        return 0;
    });
    ASSERT_EQ(code, 0);
    wallet.Init();
    EXPECT_EQ(wallet.Gold(), 1400.0);
    EXPECT_EQ(wallet.Diamond(), 56.0);
    EXPECT_EQ(LocalSave::GetString("Gold", ""), "1400");
}

TEST_F(CurrencyMgrTest, AmountsNear1e303SurviveARestartDigitForDigit) {
    const double huge = 1.2345678901234567e303;
    const int code = RunInChild([huge] {
        CurrencyMgr& w = CurrencyMgr::Instance();
        w.Init();
        w.Gold(huge);
        w.Diamond(huge / 3);
        LocalSave::SaveAll();
        return 0;
    });
    ASSERT_EQ(code, 0);
    wallet.Init();
    EXPECT_EQ(wallet.Gold(), huge);
    // Doubles of this size have no fraction left, so nearbyint changes nothing here; it states the
    // wallet's rounding rule. A value of 1.23e303 takes 304 digits when written out in full.
    EXPECT_EQ(wallet.Diamond(), std::nearbyint(huge / 3));
    EXPECT_EQ(LocalSave::GetString("Gold", "").size(), 304u); // all digits, no exponent
}

TEST_F(CurrencyMgrTest, SumsPastTheLargestDoubleSaturateInsteadOfBecomingInfinite) {
    wallet.Init();
    BusRecorder bus{SendType::GoldChange};
    wallet.AddCoin(1e308);
    // The true sum, about 2e308, is past the largest double, about 1.797e308. The announced change
    // must stay finite too: the ceiling minus 1e308 is about 8e307, whereas an infinite new
    // balance would have made the difference infinite.
    wallet.AddCoin(1e308);
    EXPECT_EQ(wallet.Gold(), DOUBLE_MAX);
    EXPECT_TRUE(std::isfinite(MsgArg<double>(bus.Last(SendType::GoldChange).Args(), 0)));
    double saved = 0;
    ASSERT_TRUE(SaveFormat::TryParseDouble(LocalSave::GetString("Gold", ""), saved));
    EXPECT_EQ(saved, DOUBLE_MAX);

    // The same limit holds at the negative end, where a further spend must not reach minus
    // infinity.
    wallet.Gold(-DOUBLE_MAX);
    wallet.MinusCoin(1e308);
    EXPECT_EQ(wallet.Gold(), -DOUBLE_MAX);

    wallet.AddDiamond(DOUBLE_MAX);
    wallet.AddDiamond(DOUBLE_MAX);
    EXPECT_EQ(wallet.Diamond(), DOUBLE_MAX);
    // From the top a spend still counts: the balance moved off the ceiling.
    wallet.MinusDiamond(1e307);
    // Near the top, neighbouring doubles lie about 2e292 apart. A spend of 1e307 is far larger
    // than that and shows; a spend of 1 would be lost in rounding.
    EXPECT_LT(wallet.Diamond(), DOUBLE_MAX);
    EXPECT_TRUE(std::isfinite(wallet.Diamond()));
}

// Four add or spend calls and two direct NaN writes make the six errors expected. A refused call
// must neither send a message nor create a key, so a bad amount cannot reach the save.
TEST_F(CurrencyMgrTest, NonFiniteAmountsAreRefusedWithAnErrorAndChangeNothing) {
    wallet.Init();
    LogCapture log;
    BusRecorder bus{SendType::GoldChange, SendType::DiamondChange, SendType::MissionValueAdd};
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    wallet.AddCoin(inf);
    wallet.MinusCoin(nan);
    wallet.AddDiamond(nan);
    wallet.MinusDiamond(-inf);
    wallet.Gold(nan);
    wallet.Diamond(nan);
    EXPECT_EQ(wallet.Gold(), 200.0);
    EXPECT_EQ(wallet.Diamond(), 0.0);
    EXPECT_TRUE(bus.records.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "CurrencyMgr"), 6u);
    EXPECT_FALSE(LocalSave::HasKey("Gold"));

    wallet.Gold(inf); // a direct write of infinity lands on the largest amount
    EXPECT_EQ(wallet.Gold(), DOUBLE_MAX);
}

// Text that is not a number gives 0, not the 200 of a fresh start, because the key does exist.
// Infinities are held at the largest finite amount with an error, while group commas and outer
// spaces are accepted silently.
TEST_F(CurrencyMgrTest, CorruptSavedBalancesLoadAsSaneValuesWithAnError) {
    struct Case {
        const char* text;
        double value;
        bool error;
    };
    const Case cases[] = {{"abc", 0, true},
                          {"", 0, true},
                          {"NaN", 0, true},
                          {"Infinity", DOUBLE_MAX, true},
                          {"-Infinity", -DOUBLE_MAX, true},
                          {"1,234", 1234, false},
                          {" 77 ", 77, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LocalSave::SetString("Gold", c.text);
        LocalSave::SetString("Diamond", c.text);
        LogCapture log;
        // A new object for each case, so no balance carries over from the one before. Both keys
        // hold the same text, which is why a bad one logs two errors.
        CurrencyMgr fresh;
        fresh.Init();
        EXPECT_EQ(fresh.Gold(), c.value);
        EXPECT_EQ(fresh.Diamond(), c.value);
        EXPECT_EQ(log.Count(LogLevel::Error, "CurrencyMgr"), c.error ? 2u : 0u);
    }
}

} // namespace
