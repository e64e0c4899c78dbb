#include "app/bot/BotSteps.h"

namespace bot {

const std::vector<OfferStep>& OfferSteps() {
    static const std::vector<OfferStep> steps = {
        // In the way: messages, confirmations and rewards that cost nothing.
        {"tip-close", Act::Claim, "MsgTipWindow", "", "Root/btnClose", "", "", Gain::None},
        {"floor-ok", Act::Claim, "NewFloorWindow", "", "Root/btnOK", "", "", Gain::None},
        // Offline earnings: the plain payout, or doubled for an ad.
        {"offline-ad", Act::Ad, "OfflineWindow", "", "Root/BG/btnAD", "", "", Gain::None},
        {"offline", Act::Claim, "OfflineWindow", "", "Root/BG/btnClose", "", "", Gain::None},
        // The flying bonus: each of its three claims is an ad; without one it is let go.
        {"fly-coin", Act::Ad, "FlyRewardWindow", "", "Root/BG/btnCollect", "", "", Gain::None},
        {"fly-boost", Act::Ad, "FlyRewardWindow", "", "Root/BG/btnBoost", "", "", Gain::None},
        {"fly-auto", Act::Ad, "FlyRewardWindow", "", "Root/BG/btnAutoCollect", "", "", Gain::None},
        {"fly-close", Act::Claim, "FlyRewardWindow", "", "Root/BG/btnClose", "", "", Gain::None},
        // A floor's prestige, for an ad.
        {"prestige-ad", Act::Ad, "ResetFloorWindow", "", "Root/BG/Buttons/btnAD", "", "", Gain::None},
        {"prestige-close", Act::Claim, "ResetFloorWindow", "", "Root/BG/btnClose", "", "", Gain::None},
        // The portal into the next world, once its factories are complete; the end of the last world.
        {"world-enter", Act::Claim, "NewWorldWindow", "", "Root/TopBG/btnEnter", "", "", Gain::None,
         Currency::Cash, "Root/TopBG/btnEnter/unactive"},
        {"game-clear", Act::Claim, "GameClearWindow", "", "Root/BG/btnYes", "", "", Gain::None},
        {"rate-no", Act::Claim, "RateWindow", "", "Root/BG/btnNo", "", "", Gain::None},
        {"spin", Act::Ad, "SpinWindow", "", "Root/BG/btnHire", "", "", Gain::None},
        // Gifts of the tip column: the cash (ten times for an ad), the treasure chest sold; a guide
        // is read and closed.
        {"gift-ad", Act::Ad, "TipGiftWindow", "", "Root/BG/btnAD", "", "", Gain::None},
        {"gift", Act::Claim, "TipGiftWindow", "", "Root/BG/btnOK", "", "", Gain::None},
        {"chest", Act::Claim, "GoldItemWindow", "", "Root/btnOK", "", "", Gain::None},
        {"guide-close", Act::Claim, "TipGuideWindow", "", "Root/BG/btnClose", "", "", Gain::None},
        // Missions and achievements reached: their claim buttons, while not greyed.
        {"mission", Act::Claim, "MissionWindow", "Root/BG/missions", "BG/btnCollect", "", "", Gain::None,
         Currency::Cash, "BG/btnCollect/btnCollectUnactive"},
        {"achievement", Act::Claim, "AchievementWindow", "Root/BG/achievementBg/Scroll/content", "BG/btnGet",
         "", "", Gain::None, Currency::Cash, "BG/btnGet/unActive"},
        {"achievement-ok", Act::Claim, "AchievementWindow", "", "Root/Complete/btnOK", "", "", Gain::None},
        // The HUD: a tip waiting in its column (after the windows' claims: one gift at a time).
        {"tip", Act::Claim, "MainWindow", "Root/Top/LeftPanel/Tip", "", "", "", Gain::None},
        {"collect", Act::Collect, "MainWindow", "", "Root/Bottom/BtnCollect", "", "", Gain::None},
        {"bonus", Act::Bonus, "MainWindow", "", "Root/FlyReward/Button", "", "", Gain::None},
        // The next factory's card, slid in over the bottom panel by its arrow. Its lock shows while
        // the cash is short; the price is remembered all the same, to save up for it. A new factory
        // earns nothing for a while, so its price is no return per cash: it is bought once affordable.
        {"world", Act::Buy, NEXT_FACTORY_CARD, "", "bg/btnunlock", "bg/btnunlock/txtmoney", "", Gain::Floor,
         Currency::Cash, "", "", "", true},
        // Research, the cash tab (the other tab costs diamonds).
        {"research", Act::Buy, "UpgradeWindow", "Root/BG/Common/panel/content", "BG/Btns/btnUpgrade",
         "BG/Btns/btnUpgrade/txtCount", "BG/txtName", Gain::Percent, Currency::Cash, "", "BG/txtDesc",
         "BG/fillBg/Text"},
        {"research-ad", Act::Ad, "UpgradeWindow", "Root/BG/Common/panel/content", "BG/Btns/btnAds", "",
         "BG/txtName", Gain::None},
        // A machine's window.
        {"machine", Act::Buy, "MachineUpgradeWindow", "", "Root/BG/Upgrade/upgrade/btnupgrade",
         "Root/BG/Upgrade/upgrade/btnupgrade/txt", "Root/BG/Upgrade/txtTitle", Gain::MachineLevel},
        {"machine-ad", Act::Ad, "MachineUpgradeWindow", "", "Root/BG/Upgrade/upgrade/btnads", "",
         "Root/BG/Upgrade/txtTitle", Gain::None},
        // On the platform: a locked machine's build button, and the building permit of a timed floor
        // (or, while it is built, the ad that finishes it).
        {"build", Act::Buy, "Factory_*/Platform/Platform_*/machine/*/Lock/lock", "", "Button", "Button/Text",
         "", Gain::Floor},
        {"permit", Act::Buy, "Factory_*/Platform/Platform_*/FactoryUI/TimeLock/BuildingPermit", "",
         "btnUpgrade", "btnUpgrade/Text", "", Gain::Floor},
        {"permit-ad", Act::Ad, "Factory_*/Platform/Platform_*/FactoryUI/TimeLock/BuildingPermitPending", "",
         "btnSkip", "", "", Gain::None},
        // The control room: platform and harvester.
        {"ctrl", Act::Buy, "CtrlRoomUpgradeWindow", "Root/Group", "btnupgrade", "btnupgrade/txt", "title",
         Gain::Platform},
        // CEOs, paid in diamonds: the hire, then each hired CEO's levels by the skills it shows.
        {"ceo-hire", Act::Buy, "CEOWindow", "", "Root/BG/hire/btnHire", "Root/BG/hire/btnHire/txtCount", "",
         Gain::Floor, Currency::Diamond},
        {"ceo", Act::Buy, "CEOWindow", "Root/BG/CEOBG/CEOS", "BG/btnCollect", "BG/btnCollect/txtCount",
         "BG/Text (1)", Gain::Percent, Currency::Diamond, "unactive", "BG/Text (2)"},
    };
    return steps;
}

const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = {
        {"UpgradeWindow", "MainWindow/Root/Bottom/BtnUpgrade", "UpgradeWindow/Root/BG/btnClose", 20.0, ""},
        // Each machine opens its page of the machine window from a tap on it; the bot goes round them.
        {"MachineUpgradeWindow", "Factory_*/Platform/Platform_*/machine/*",
         "MachineUpgradeWindow/Root/BG/btnClose", 10.0, ""},
        // The control room opens from a tap on the platform's deck, whichever factory and step shows.
        {"CtrlRoomUpgradeWindow", "Factory_*/Platform/Platform_*/CarBody_2",
         "CtrlRoomUpgradeWindow/Root/Page/btnClose", 30.0, ""},
        // The next factory's card: its price is read off it, and it is closed again with the arrow
        // back, as it covers the bottom panel's buttons.
        {NEXT_FACTORY_CARD, "MainWindow/Root/Bottom/btnNext", "MainWindow/Root/Bottom/btnPre", 30.0, "",
         false, true},
        // The portal button shows once the world's last factory is complete: its window enters the next.
        {"NewWorldWindow", "MainWindow/Root/Portal", "NewWorldWindow/Root/TopBG/btnClose", 30.0, ""},
        {"CEOWindow", "MainWindow/Root/Top/LeftPanel/CEO/Ceo00/BtnCeo", "CEOWindow/Root/BG/btnClose", 120.0,
         ""},
        // Missions and achievements are looked into when their badge says something is reached.
        {"MissionWindow", "MainWindow/Root/Bottom/BtnMission", "MissionWindow/Root/BG/btnClose", 5.0,
         "MainWindow/Root/Bottom/BtnMission/tip"},
        {"AchievementWindow", "MainWindow/Root/Bottom/BtnReward", "AchievementWindow/Root/BG/btnClose", 5.0,
         "MainWindow/Root/Bottom/BtnReward/tip"},
        // Every spin of the wheel is a rewarded ad: visited only by a bot that watches ads.
        {"SpinWindow", "MainWindow/Root/Top/BtnSpin", "SpinWindow/Root/BG/btnClose", 60.0, "", true},
        {"SettingWindow", "", "SettingWindow/Root/BG/btnClose", 1e9, ""},
    };
    return pages;
}

const GainPaths& MachineGainPaths() {
    static const GainPaths paths{"Root/BG/Info/txtIncome", "Root/BG/Upgrade/layout/txtLv",
                                 "Root/BG/Upgrade/upgrade/btnupgrade/count/Text", ""};
    return paths;
}

} // namespace bot
