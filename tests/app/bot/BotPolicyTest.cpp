// The bot's choice on small screens: what it taps given what is shown and what it remembers.

#include "app/bot/BotPolicy.h"

#include <gtest/gtest.h>

using namespace bot;

namespace {

// Hands small hand-built screens to a BotPolicy and checks the one Choice it makes for each. Main
// is the base screen, Research puts the research window over it, and the tests push more offers or
// change those already there by index, so the order of the pushes matters. What the policy
// remembers lives in the object: a test about remembered rows, resting offers or turns keeps one
// policy, moves playedSeconds on by hand and calls Tapped where the tap itself must be known. The
// ad roll is an argument, so nothing here is random.
Offer Make(std::string id, Act kind, std::string window, double price = 0.0, double gain = 0.0,
           bool tappable = true) {
    Offer offer;
    offer.id = id;
    offer.path = window + "/" + id;
    offer.kind = kind;
    // Moved from last: the path above still needs the text.
    offer.window = std::move(window);
    offer.price = price;
    offer.gain = gain;
    offer.tappable = tappable;
    return offer;
}

// The research window is the one page known here, and 20.0 spaces its visits: the test of an
// opener that opens nothing waits that long before the next try.
PolicyConfig Config(double adRate = 0.0) {
    PolicyConfig config;
    config.adRate = adRate;
    config.pages = {
        {"UpgradeWindow", "MainWindow/Root/Bottom/BtnUpgrade", "UpgradeWindow/Root/BG/btnClose", 20.0, ""}};
    return config;
}

// Tests reach these offers by index, so collect has to stay at 0 and the research opener at 1. A
// store of 0 keeps collect from being the answer; the clock starts at 5.0, and later looks are set
// after it.
ScreenView Main(double cash, std::optional<double> store = std::nullopt) {
    ScreenView view;
    view.playedSeconds = 5.0;
    view.cash = cash;
    view.coinStore = store;
    view.openWindows = {"MainWindow", "TopDataWindow"};
    view.offers.push_back(Make("collect", Act::Collect, "MainWindow"));
    view.offers.push_back(Make("open:UpgradeWindow", Act::Open, "MainWindow"));
    return view;
}

ScreenView Research(double cash) {
    ScreenView view = Main(cash, 0.0);
    view.openWindows.push_back("UpgradeWindow");
    view.offers.push_back(Make("close:UpgradeWindow", Act::Close, "UpgradeWindow"));
    view.offers[0].tappable = false; // the window covers the collect button
    // With the opener gone the closer moves from index 2 to 1, so an index that fits a Main view
    // does not fit this one. Rows pushed by the tests start at 2.
    view.offers.erase(view.offers.begin() + 1);
    return view;
}

// An ad needs a roll under the rate, so a roll of 0.9 with a rate of 0.0 keeps ads out of a case
// that is about something else. The view is held by value: changing the local one after a push
// leaves the stored case as it was.
struct Case {
    const char* name;
    ScreenView view;
    double adRoll;
    double adRate;
    const char* expected; // the id tapped; "" for waiting
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    {
        // Payback is price over gain: Price takes 100 s, Revenue 50 s and Speed 10 s. Speed costs
        // 900 with 500 in hand, which leaves Revenue as the best.
        ScreenView v = Research(500);
        v.offers.push_back(Make("research:Price", Act::Buy, "UpgradeWindow", 100, 1.0));
        v.offers.push_back(Make("research:Revenue", Act::Buy, "UpgradeWindow", 300, 6.0));
        v.offers.push_back(Make("research:Speed", Act::Buy, "UpgradeWindow", 900, 90.0)); // best, too dear
        cases.push_back({"the best return among the affordable", v, 0.9, 0.0, "research:Revenue"});
    }
    for (const auto& [rate, expected] : {std::pair{10.0, "close:UpgradeWindow"}, {1.0, "research:Revenue"}}) {
        // Speed pays back five times better: at 10 a second it is in reach within the minute and
        // saved for (the window has nothing else to do); at 1 a second it is too far off.
        ScreenView v = Research(500);
        // Speed lacks 900 - 500 = 400, which is 40 s away at a rate of 10 and 400 s away at 1.
        v.cashPerSecond = rate;
        v.offers.push_back(Make("research:Revenue", Act::Buy, "UpgradeWindow", 300, 6.0));
        v.offers.push_back(Make("research:Speed", Act::Buy, "UpgradeWindow", 900, 90.0));
        cases.push_back({rate > 5.0 ? "a much better step soon in reach is saved for"
                                    : "a better step far off does not stop the best one in reach",
                         v, 0.9, 0.0, expected});
    }
    {
        ScreenView v = Research(500);
        // Revenue would win with 50 s of payback against 100 s and its price is in hand, so the
        // tappable flag alone turns the choice to Price.
        v.offers.push_back(Make("research:Revenue", Act::Buy, "UpgradeWindow", 300, 6.0, false));
        v.offers.push_back(Make("research:Price", Act::Buy, "UpgradeWindow", 100, 1.0));
        cases.push_back({"never a row that cannot be tapped", v, 0.9, 0.0, "research:Price"});
    }
    {
        ScreenView v = Research(50);
        v.offers.push_back(Make("research:Price", Act::Buy, "UpgradeWindow", 100, 1.0));
        cases.push_back({"nothing affordable in a window: close it", v, 0.9, 0.0, "close:UpgradeWindow"});
    }
    {
        // The research opener can be tapped too, so this also fixes the order: a store holding
        // twice the cash goes before a look into a window.
        ScreenView v = Main(100, 200);
        cases.push_back({"a full coin store is collected", v, 0.9, 0.0, "collect"});
    }
    {
        // The research opener stays tappable behind the message, so the claim has to outrank it.
        ScreenView v = Main(100, 10);
        v.offers[0].tappable = false; // covered by a message
        v.offers.push_back(Make("tip-close", Act::Claim, "MsgTipWindow"));
        cases.push_back({"a message in the way is closed first", v, 0.9, 0.0, "tip-close"});
    }
    {
        // One view serves three cases and only the roll and the rate differ. A roll of 0.0 at a
        // rate of 0.0 must not pass, so the comparison has to be strict: with "not above" a bot
        // set to watch no ads would watch this one.
        ScreenView v = Main(100, 0);
        v.offers.push_back(Make("machine-ad", Act::Ad, "MachineUpgradeWindow"));
        v.offers.push_back(Make("offline-ok", Act::Claim, "OfflineWindow"));
        cases.push_back({"ads at rate 0 are never watched", v, 0.0, 0.0, "offline-ok"});
        cases.push_back({"ads are watched when the roll is under the rate", v, 0.3, 0.5, "machine-ad"});
        cases.push_back({"and not when it is over", v, 0.7, 0.5, "offline-ok"});
    }
    {
        ScreenView v = Main(100, 0);
        v.offers.push_back(Make("bonus", Act::Bonus, "MainWindow"));
        // The roll of 0.9 is over the rate of 0.5 and the bonus is still caught: it depends on the
        // rate being above zero, not on the roll.
        cases.push_back({"the flying bonus is caught by a bot that watches ads", v, 0.9, 0.5, "bonus"});
        cases.push_back(
            {"and let go by one that watches none: its claims are ads", v, 0.9, 0.0, "open:UpgradeWindow"});
        // The two cases above hold their own copies, so this reaches only the next one.
        v.offers.back().tappable = false;
        cases.push_back({"a bonus off the screen is not; the research window is looked into", v, 0.9, 0.5,
                         "open:UpgradeWindow"});
    }
    {
        ScreenView v = Main(100, 0);
        // Just the opener is blocked. The collect button could still be pressed, and with an empty
        // store it is left alone.
        v.offers[1].tappable = false;
        cases.push_back({"nothing tappable: wait", v, 0.9, 0.0, ""});
    }
    return cases;
}

TEST(BotPolicyTest, ScreensToTaps) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A fresh policy for each case keeps what one screen taught it out of the next, so the
        // order of the table does not matter.
        BotPolicy policy(Config(c.adRate));
        const Choice choice = policy.Decide(c.view, c.adRoll);
        EXPECT_EQ(choice.id, c.expected) << choice.reason;
        // A waiting case has no offer to look up, and the result of Find is dereferenced, so the
        // check is skipped for it.
        if (*c.expected) {
            EXPECT_TRUE(c.view.Find(c.expected)->tappable);
        }
    }
}

TEST(BotPolicyTest, TheTutorialFingerIsFollowedBeforeAnythingButClaims) {
    BotPolicy policy(Config());
    // The store of 500 would be collected if there were no finger, so the finger has to win over a
    // real alternative.
    ScreenView v = Main(100, 500);
    v.finger = glm::vec2(120, 300);
    const Choice choice = policy.Decide(v, 0.9);
    EXPECT_EQ(choice.act, Act::Tutorial);
    // Stops the test here if no point was given, since the next line reads the optional.
    ASSERT_TRUE(choice.point);
    EXPECT_EQ(*choice.point, glm::vec2(120, 300));
}

TEST(BotPolicyTest, ARememberedBuyIsWalkedBackTo) {
    BotPolicy policy(Config());
    ScreenView window = Research(50);
    window.offers.push_back(Make("research:Price", Act::Buy, "UpgradeWindow", 100, 1.0));
    // This look also teaches the policy the row and its price of 100, with no tap reported. The
    // next line relies on it: Main has no such row, so the answer comes from memory, 100 against
    // 50 in hand.
    EXPECT_EQ(policy.Decide(window, 0.9).id, "close:UpgradeWindow");
    EXPECT_FALSE(policy.AnyAffordable(Main(50)));

    // Back on the main screen with enough cash: the research window is opened for the row seen there.
    ScreenView main = Main(150, 0);
    main.playedSeconds = 6.0;
    EXPECT_TRUE(policy.AnyAffordable(main));
    const Choice go = policy.Decide(main, 0.9);
    EXPECT_EQ(go.id, "open:UpgradeWindow");
    // A routine visit would tap the same opener, so the reason is checked for the row's name to
    // show that the remembered purchase led here.
    EXPECT_NE(go.reason.find("research:Price"), std::string::npos) << go.reason;
}

TEST(BotPolicyTest, ASceneOpenerUnderThePanelsBringsTheViewBackFirst) {
    PolicyConfig config = Config();
    // This page is opened by a part of the factory in the scene, named by a pattern, and not by a
    // button of the main window.
    config.pages.push_back({"CtrlRoomUpgradeWindow", "Factory_*/Platform/Platform_*/CarBody_2",
                            "CtrlRoomUpgradeWindow/Root/Page/btnClose", 30.0, ""});
    BotPolicy policy(config);
    ScreenView window = Main(50, 0);
    window.openWindows.push_back("CtrlRoomUpgradeWindow");
    window.offers.push_back(Make("ctrl:Platform", Act::Buy, "CtrlRoomUpgradeWindow", 100, 5.0));
    window.offers.push_back(Make("close:CtrlRoomUpgradeWindow", Act::Close, "CtrlRoomUpgradeWindow"));
    // As in the test above, the look is made so that the row is remembered: 100 is too dear now
    // and within the 150 of the next screen.
    EXPECT_EQ(policy.Decide(window, 0.9).id, "close:CtrlRoomUpgradeWindow");

    // The control room is on the screen but a panel covers it where the camera was left.
    ScreenView main = Main(150, 0);
    main.playedSeconds = 10.0;
    Offer opener = Make("open:CtrlRoomUpgradeWindow", Act::Open, "MainWindow", 0, 0, false);
    // Make builds the path from the window and the id, which is not where this opener lies, so it
    // is replaced by the page's own pattern.
    opener.path = "Factory_*/Platform/Platform_*/CarBody_2";
    main.offers.push_back(opener);
    const Choice hold = policy.Decide(main, 0.9);
    EXPECT_EQ(hold.act, Act::Steer);
    EXPECT_EQ(hold.id, "recentre");
    EXPECT_EQ(hold.steer, 0.0f) << "held still, not a turn";
    // Tells the policy that the hold was carried out. The next look, one second later, depends on
    // it to turn to something else.
    policy.Tapped(hold, main.playedSeconds);
    main.playedSeconds += 1.0;
    EXPECT_NE(policy.Decide(main, 0.9).id, "recentre") << "not held again at once";
    // Changes the offer inside the view; the local opener was copied in and no longer matters. The
    // clock stands still, so the flag alone makes the difference.
    main.offers.back().tappable = true;
    EXPECT_EQ(policy.Decide(main, 0.9).id, "open:CtrlRoomUpgradeWindow");
}

TEST(BotPolicyTest, AWindowIsClosedOnTheWayOnlyWhenTheOpenerIsThereBehindIt) {
    for (const bool openerShown : {true, false}) {
        SCOPED_TRACE(openerShown ? "opener covered" : "opener hidden");
        BotPolicy policy(Config());
        // The result is dropped: the look is there to plant the row for 100 in the policy's
        // memory. The view is built in place because nothing else needs it.
        policy.Decide(
            [] {
                ScreenView seen = Research(50);
                seen.offers.push_back(Make("research:Price", Act::Buy, "UpgradeWindow", 100, 1.0));
                return seen;
            }(),
            0.9);
        // Another window is open with cash for the remembered row; the research opener is behind it.
        ScreenView view = Main(150, 0);
        view.playedSeconds = 6.0;
        view.openWindows.push_back("CtrlRoomUpgradeWindow");
        view.offers[1].tappable = false;
        // Shown but not tappable means covered, and closing the window in front brings the opener
        // within reach. Not shown means that closing would gain nothing, so the bot waits.
        view.offers[1].shown = openerShown;
        view.offers.push_back(Make("close:CtrlRoomUpgradeWindow", Act::Close, "CtrlRoomUpgradeWindow"));
        EXPECT_EQ(policy.Decide(view, 0.9).id, openerShown ? "close:CtrlRoomUpgradeWindow" : "");
    }
}

TEST(BotPolicyTest, DiamondStepsArePaidFromTheDiamondsAndComeFirst) {
    for (const double diamonds : {10.0, 30.0}) {
        SCOPED_TRACE(diamonds);
        ScreenView view = Main(1000, 0);
        view.diamonds = diamonds;
        view.openWindows.push_back("CEOWindow");
        view.offers[1].tappable = false;
        view.offers.push_back(Make("close:CEOWindow", Act::Close, "CEOWindow"));
        // The hire pays back in 20 / 0.5 = 40 and the control step in 100 / 5 = 20, so by return
        // alone the hire would lose. With 30 diamonds it is taken all the same; with 10 it is out
        // of reach and the 1000 in cash does not help.
        Offer hire = Make("ceo-hire", Act::Buy, "CEOWindow", 20, 0.5);
        // Make takes no currency, so a diamond price has to be marked afterwards.
        hire.currency = Currency::Diamond;
        view.offers.push_back(hire);
        view.offers.push_back(
            Make("ctrl:Harvester", Act::Buy, "CEOWindow", 100, 5.0)); // a better cash return
        BotPolicy policy(Config());
        const Choice choice = policy.Decide(view, 0.9);
        // The cash never pays for a diamond price, however much there is.
        EXPECT_EQ(choice.id, diamonds >= 20 ? "ceo-hire" : "ctrl:Harvester");
        if (diamonds >= 20) {
            EXPECT_EQ(choice.currency, Currency::Diamond);
        }
    }
}

TEST(BotPolicyTest, AWindowWithABadgeIsVisitedOnlyWhileTheBadgeShows) {
    PolicyConfig config;
    // The page's last text is the path of the badge that has to show before a visit. The research
    // window is no page here, so its opener in Main, though tappable, is not used and the answer
    // without a badge is to wait.
    config.pages = {{"MissionWindow", "MainWindow/Root/Bottom/BtnMission", "MissionWindow/Root/BG/btnClose",
                     5.0, "MainWindow/Root/Bottom/BtnMission/tip"}};
    for (const bool badge : {false, true}) {
        SCOPED_TRACE(badge ? "badge shown" : "no badge");
        BotPolicy policy(config);
        ScreenView view = Main(100, 0);
        view.offers.push_back(Make("open:MissionWindow", Act::Open, "MainWindow"));
        // The badge reaches the policy as an offer of its own, "when:" and the window's name. It
        // is a sign to read and not a thing to tap, hence the kind Wait.
        if (badge)
            view.offers.push_back(Make("when:MissionWindow", Act::Wait, "MainWindow"));
        EXPECT_EQ(policy.Decide(view, 0.9).id, badge ? "open:MissionWindow" : "");
    }
}

TEST(BotPolicyTest, AnOpenerThatOpensNothingIsTriedAgainOnlyAtTheNextVisit) {
    BotPolicy policy(Config());
    ScreenView view = Main(100, 0);
    const Choice first = policy.Decide(view, 0.9);
    ASSERT_EQ(first.id, "open:UpgradeWindow");
    // The wait for the next visit runs from this tap at 5.0 even though no window follows. At 5.5
    // the opener is left alone; at 25.5, which is 20.5 s later, the 20 s of the page have passed.
    policy.Tapped(first, view.playedSeconds);
    // The window did not open; the same screen half a second later.
    view.playedSeconds += 0.5;
    EXPECT_EQ(policy.Decide(view, 0.9).id, "");
    view.playedSeconds += 20.0;
    EXPECT_EQ(policy.Decide(view, 0.9).id, "open:UpgradeWindow");
}

TEST(BotPolicyTest, AGoldTreeOffToASideIsSteeredToAndOneAheadIsLeftBe) {
    struct Steer {
        float arrowX;
        bool finger;
        const char* expected;
        float side;
    };
    // The centre is at x 375. An arrow at 700 lies 325 to the right and one at 40 lies 335 to the
    // left, so both are turned to; at 390 it is 15 off, which counts as ahead unless the finger
    // shows.
    const Steer cases[] = {
        {700, false, "steer", 1.0f},
        {40, false, "steer", -1.0f},
        {390, false, "open:UpgradeWindow", 0.0f}, // nearly ahead: nothing to turn
        {390, true, "steer", 1.0f},               // but the tutorial's last step asks for a drag
    };
    {
        BotPolicy policy(Config());
        ScreenView view = Research(100);
        view.screenCentre = {375, 667};
        // The same arrow position is steered to in the first case below, so the open window is
        // what prevents it here.
        view.arrow = glm::vec2(700, 900);
        EXPECT_NE(policy.Decide(view, 0.9).act, Act::Steer) << "a window is open: the press would land on it";
    }
    for (const Steer& c : cases) {
        SCOPED_TRACE(c.arrowX);
        BotPolicy policy(Config());
        ScreenView view = Main(100, 0);
        view.screenCentre = {375, 667};
        view.arrow = glm::vec2(c.arrowX, 900);
        // With an arrow on the screen the finger is answered by a turn and not by a tap at its
        // point.
        if (c.finger)
            view.finger = view.screenCentre;
        const Choice choice = policy.Decide(view, 0.9);
        EXPECT_EQ(choice.id, c.expected);
        if (choice.act == Act::Steer) {
            // The side is compared only for a turn, so the 0.0 in the third case is not read.
            EXPECT_EQ(choice.steer, c.side);
            policy.Tapped(choice, view.playedSeconds);
            view.playedSeconds += 1.0;
            EXPECT_NE(policy.Decide(view, 0.9).act, Act::Steer) << "one turn at a time";
        }
    }
}

TEST(BotPolicyTest, AnAdAnsweredByAMessageRestsAndTheOthersStillPlay) {
    // A rate of 1.0 with rolls of 0.5 lets every ad pass, so what holds one back below is its rest
    // and not chance. The two ads are alike but for their ids, and the one offered first is taken.
    BotPolicy policy(Config(1.0));
    ScreenView view = Research(100);
    view.offers.push_back(Make("research-ad:Revenue", Act::Ad, "UpgradeWindow"));
    view.offers.push_back(Make("research-ad:Price", Act::Ad, "UpgradeWindow"));
    const Choice first = policy.Decide(view, 0.5);
    ASSERT_EQ(first.id, "research-ad:Revenue");
    policy.Tapped(first, view.playedSeconds);
    // "No more ads today" comes up over the window.
    ScreenView answered = view;
    answered.playedSeconds += 0.5;
    answered.offers.push_back(Make("tip-close", Act::Claim, "MsgTipWindow"));
    // A message half a second after the tap is taken as the refusal of that ad. The other ad is
    // still chosen before the message is closed.
    EXPECT_EQ(policy.Decide(answered, 0.5).id, "research-ad:Price") << "the refused ad rests";
    view.playedSeconds += 1.0;
    EXPECT_EQ(policy.Decide(view, 0.5).id, "research-ad:Price") << "still resting";
    // The clock is now at 306, 301 s after the tap.
    view.playedSeconds += 300.0;
    EXPECT_EQ(policy.Decide(view, 0.5).id, "research-ad:Revenue") << "and is tried again later";
}

TEST(BotPolicyTest, WithNothingEarningASlowStepIsStillBought) {
    // After a world reset the cash is there but no machine earns: the estimated gains are tiny, and
    // a rule of paying back within the hour would hold every step back for ever.
    ScreenView view = Research(1e9);
    // The payback is 1e6 / 1.0 = 1,000,000 s, over 277 hours, so a limit of an hour would refuse
    // it however much cash there is.
    view.offers.push_back(Make("research:Price", Act::Buy, "UpgradeWindow", 1e6, 1.0));
    BotPolicy policy(Config());
    EXPECT_EQ(policy.Decide(view, 0.9).id, "research:Price");
    view.cashPerSecond = 10.0; // once something earns, the payback rule holds again
    // A second policy, so that nothing kept from the first look can explain the different answer.
    BotPolicy earning(Config());
    EXPECT_EQ(earning.Decide(view, 0.9).id, "close:UpgradeWindow");
}

TEST(BotPolicyTest, APurchaseRefusedWithAMessageRestsWhileTheNextBestIsBought) {
    BotPolicy policy(Config());
    ScreenView view = Research(500);
    // Both rows cost 100; the payback is 10 s here and 100 s for the next, which makes the refused
    // one the clear first choice.
    view.offers.push_back(Make("ctrl:Platform", Act::Buy, "UpgradeWindow", 100, 10.0));
    view.offers.push_back(Make("research:Price", Act::Buy, "UpgradeWindow", 100, 1.0));
    const Choice first = policy.Decide(view, 0.9);
    ASSERT_EQ(first.id, "ctrl:Platform");
    policy.Tapped(first, view.playedSeconds);
    // The price was in the cash, but the game answers "Build the first machine first".
    ScreenView answered = view;
    answered.playedSeconds += 0.5;
    answered.offers.push_back(Make("tip-close", Act::Claim, "MsgTipWindow"));
    // The other row is affordable and tappable, yet the message is closed first: a claim goes
    // before a purchase. This look is also where the policy sees the message and ties it to the
    // tap half a second earlier.
    EXPECT_EQ(policy.Decide(answered, 0.9).id, "tip-close");
    view.playedSeconds += 1.0;
    EXPECT_EQ(policy.Decide(view, 0.9).id, "research:Price") << "the refused purchase rests";
    // The clock reaches 66, 61 s after the refused tap, and the better row wins again.
    view.playedSeconds += 60.0;
    EXPECT_EQ(policy.Decide(view, 0.9).id, "ctrl:Platform") << "and is tried again later";
}

TEST(BotPolicyTest, AFingerThatDoesNotMoveIsLeftBeForAWhileThenFollowedAgain) {
    BotPolicy policy(Config());
    ScreenView view = Main(100, 0);
    view.finger = glm::vec2(187, 426);
    for (int tap = 0; tap < 3; ++tap) {
        EXPECT_EQ(policy.Decide(view, 0.9).act, Act::Tutorial) << tap;
        // The looks fall at 5.0, 5.5 and 6.0. Decide counts them by itself; no Tapped is needed
        // for the finger to be given up at 6.5.
        view.playedSeconds += 0.5;
    }
    // Three taps and it still points there: the bot plays on its own (here: the research window).
    EXPECT_EQ(policy.Decide(view, 0.9).id, "open:UpgradeWindow");
    view.playedSeconds += 15.0;
    EXPECT_EQ(policy.Decide(view, 0.9).act, Act::Tutorial) << "and tries the finger again later";
    // A finger that moves is followed at once.
    view.finger = glm::vec2(300, 300);
    view.playedSeconds += 0.5;
    EXPECT_EQ(policy.Decide(view, 0.9).act, Act::Tutorial);
}

TEST(BotPolicyTest, CollectingWhenTheStorePaysForTheNextStep) {
    BotPolicy policy(Config());
    ScreenView window = Research(90);
    window.offers.push_back(Make("research:Price", Act::Buy, "UpgradeWindow", 100, 1.0));
    policy.Decide(window, 0.9);
    // A choice made by hand: the act is enough for Tapped to note the time of a collection.
    Choice collected;
    collected.act = Act::Collect;
    policy.Tapped(collected, 5.0); // just collected: the time rule does not fire

    ScreenView main = Main(90, 15); // 15 < a quarter of 90, but 90 + 15 pays the row
    main.playedSeconds = 6.0;
    EXPECT_EQ(policy.Decide(main, 0.9).id, "collect");
    // Now 90 + 5 = 95 falls short of 100, and 5 is also under a quarter of the cash, so neither
    // rule asks for a collection.
    main.coinStore = 5.0;
    EXPECT_NE(policy.Decide(main, 0.9).id, "collect");
}

TEST(BotPolicyTest, ABoughtOutRowIsForgotten) {
    BotPolicy policy(Config());
    ScreenView window = Research(50);
    window.offers.push_back(Make("research:Price", Act::Buy, "UpgradeWindow", 100, 1.0));
    policy.Decide(window, 0.9);
    // Makes sure the row was stored at all; without this the final count of 0 would prove nothing.
    ASSERT_EQ(policy.Memory().count("research:Price"), 1u);
    // Its window is open and the row is missing, which is what makes the policy drop it. A look at
    // the main screen, where the row cannot show, leaves the memory in place.
    policy.Decide(Research(50), 0.9); // the row no longer shows a price
    EXPECT_EQ(policy.Memory().count("research:Price"), 0u);
}

} // namespace

// The next factory's card over the bottom panel: read, closed while the factory is not complete,
// bought once it is and the cash holds the price, then left alone while the view moves.
TEST(BotPolicyTest, TheNextFactoryIsBoughtFromItsCardOnceTheFactoryIsComplete) {
    const std::string card = "MainWindow/Root/Bottom/NewWorld";
    PolicyConfig config = Config();
    // The card is a page like a window, but its name is a path, and its opener and closer are the
    // two arrows of the bottom panel.
    config.pages.push_back(
        {card, "MainWindow/Root/Bottom/btnNext", "MainWindow/Root/Bottom/btnPre", 30.0, "", false, true});
    BotPolicy policy(config);
    const auto withCard = [&](int machines, double played) {
        ScreenView view = Main(100, 0);
        view.playedSeconds = played;
        view.machinesBuilt = machines;
        view.openWindows.push_back(card);
        // The cash of 100 covers the price of 62, so at nine machines the count is what holds the
        // purchase back. The payback is 62 / 0.001 = 62,000 s, which is why the offer needs its
        // mark as the next factory to be bought.
        Offer world = Make("world", Act::Buy, card, 62, 0.001); // a poor return by the rule
        world.nextFactory = true;
        view.offers.push_back(world);
        view.offers.push_back(Make("close:" + card, Act::Close, card));
        return view;
    };
    EXPECT_EQ(policy.Decide(withCard(9, 5.0), 0.9).id, "close:" + card) << "nine machines: not yet";

    ScreenView main = Main(100, 0);
    main.playedSeconds = 6.0;
    main.machinesBuilt = 10;
    main.offers.push_back(Make("open:" + card, Act::Open, "MainWindow"));
    EXPECT_EQ(policy.Decide(main, 0.9).id, "open:" + card) << "the remembered card is opened again";

    const Choice buy = policy.Decide(withCard(10, 7.0), 0.9);
    ASSERT_EQ(buy.id, "world") << buy.reason;
    EXPECT_TRUE(buy.nextFactory);
    // The report of this purchase is what makes the next look wait: the same view at 7.0 led to a
    // buy.
    policy.Tapped(buy, 7.0);
    // The card still slides out: its closer, the arrow back, would return to the old factory.
    EXPECT_EQ(policy.Decide(withCard(10, 8.0), 0.9).act, Act::Wait);
}

TEST(BotPolicyTest, TheCardIsClosedWhenItHidesTheOpenerOfTheStepToBuy) {
    const std::string card = "MainWindow/Root/Bottom/NewWorld";
    PolicyConfig config = Config();
    config.pages.push_back(
        {card, "MainWindow/Root/Bottom/btnNext", "MainWindow/Root/Bottom/btnPre", 30.0, "", false, true});
    BotPolicy policy(config);
    ScreenView seen = Research(50);
    seen.offers.push_back(Make("research:Price", Act::Buy, "UpgradeWindow", 100, 1.0));
    policy.Decide(seen, 0.9);

    ScreenView view = Main(150, 0);
    view.playedSeconds = 6.0;
    view.openWindows.push_back(card);
    // An opener that is not shown makes the bot wait when an ordinary window is in front, as
    // tested above. Here the open page is the card, and it is closed to uncover the button.
    view.offers[1].tappable = false;
    view.offers[1].shown = false; // the research button lies under the card
    view.offers.push_back(Make("close:" + card, Act::Close, card));
    EXPECT_EQ(policy.Decide(view, 0.9).id, "close:" + card);
}
