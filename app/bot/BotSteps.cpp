#include "app/bot/BotSteps.h"

namespace bot {

const std::vector<OfferStep>& OfferSteps() {
    static const std::vector<OfferStep> steps = {
        // In the way: messages and confirmations.
        {"tip-close", Act::Claim, "MsgTipWindow", "", "Root/btnClose", "", "", Gain::None},
        {"floor-ok", Act::Claim, "NewFloorWindow", "", "Root/btnOK", "", "", Gain::None},
        // The HUD.
        {"collect", Act::Collect, "MainWindow", "", "Root/Bottom/BtnCollect", "", "", Gain::None},
        {"bonus", Act::Bonus, "MainWindow", "", "Root/FlyReward/Button", "", "", Gain::None},
        {"world", Act::Buy, "MainWindow", "", "Root/Bottom/NewWorld/bg/btnunlock",
         "Root/Bottom/NewWorld/bg/btnunlock/txtmoney", "", Gain::Floor},
        // Research, the cash tab (the other tab costs diamonds).
        {"research", Act::Buy, "UpgradeWindow", "Root/BG/Common/panel/content", "BG/Btns/btnUpgrade",
         "BG/Btns/btnUpgrade/txtCount", "BG/txtName", Gain::ResearchPercent},
        {"research-ad", Act::Ad, "UpgradeWindow", "Root/BG/Common/panel/content", "BG/Btns/btnAds", "",
         "BG/txtName", Gain::None},
        // A machine's window.
        {"machine", Act::Buy, "MachineUpgradeWindow", "", "Root/BG/Upgrade/upgrade/btnupgrade",
         "Root/BG/Upgrade/upgrade/btnupgrade/txt", "Root/BG/Upgrade/txtTitle", Gain::MachineLevel},
        {"machine-ad", Act::Ad, "MachineUpgradeWindow", "", "Root/BG/Upgrade/upgrade/btnads", "",
         "Root/BG/Upgrade/txtTitle", Gain::None},
        // The control room: platform and harvester.
        {"ctrl", Act::Buy, "CtrlRoomUpgradeWindow", "Root/Group", "btnupgrade", "btnupgrade/txt", "title",
         Gain::Platform},
    };
    return steps;
}

const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = {
        {"UpgradeWindow", "MainWindow/Root/Bottom/BtnUpgrade", "UpgradeWindow/Root/BG/btnClose", 20.0},
        {"MachineUpgradeWindow", "", "MachineUpgradeWindow/Root/BG/btnClose", 20.0},
        // The control room opens from a tap on the platform's deck, whichever factory and step shows.
        {"CtrlRoomUpgradeWindow", "Factory_*/Platform/Platform_*/CarBody_2",
         "CtrlRoomUpgradeWindow/Root/Page/btnClose", 30.0},
        {"SettingWindow", "", "SettingWindow/Root/BG/btnClose", 1e9},
    };
    return pages;
}

const GainPaths& MachineGainPaths() {
    static const GainPaths paths{"Root/BG/Info/txtIncome", "Root/BG/Upgrade/layout/txtLv",
                                 "Root/BG/Upgrade/upgrade/btnupgrade/count/Text", ""};
    return paths;
}

} // namespace bot
