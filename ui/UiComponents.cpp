/*
 * Registers the UI component types with the engine's component registry, each under a string equal
 * to its class name, and then installs the finder that lets screen queries begin at an open
 * window.
 */
#include "ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/ScreenQuery.h"
#include "ui/AchievementWindow.h"
#include "ui/CEOUpgradeWindow.h"
#include "ui/CEOWindow.h"
#include "ui/CtrlRoomUpgradeWindow.h"
#include "ui/FlyRewardWindow.h"
#include "ui/GameClearWindow.h"
#include "ui/GoldItemWindow.h"
#include "ui/IAPWaitWindow.h"
#include "ui/LoadingWindow.h"
#include "ui/MachineUpgradeWindow.h"
#include "ui/MainWindow.h"
#include "ui/MissionWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/NewFloorWindow.h"
#include "ui/NewWorldWindow.h"
#include "ui/NotAdsWindow.h"
#include "ui/OfflineWindow.h"
#include "ui/OstrelMsgTipWindow.h"
#include "ui/RateWindow.h"
#include "ui/ResetFloorWindow.h"
#include "ui/RewardPlusBtnProxy.h"
#include "ui/ServiceCardWindows.h"
#include "ui/SettingWindow.h"
#include "ui/ShopWindow.h"
#include "ui/SpinWindow.h"
#include "ui/TipGiftWindow.h"
#include "ui/TipGuideWindow.h"
#include "ui/TopDataWindow.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

// The string and the template argument are separate, and the compiler does not check that they
// agree, so renaming a class leaves its registered name as it was. A new component needs its
// header included above and a line of its own here.
void RegisterUiComponents(engine::ComponentRegistry& registry) {
    // WindowInfo and RewardPlusBtnProxy are components that go by names other than a window's; the
    // entries after them are the windows themselves.
    registry.RegisterType<WindowInfo>("WindowInfo");
    registry.RegisterType<RewardPlusBtnProxy>("RewardPlusBtnProxy");
    registry.RegisterType<LoadingWindow>("LoadingWindow");
    registry.RegisterType<MsgTipWindow>("MsgTipWindow");
    registry.RegisterType<MainWindow>("MainWindow");
    registry.RegisterType<TopDataWindow>("TopDataWindow");
    registry.RegisterType<SettingWindow>("SettingWindow");
    registry.RegisterType<UpgradeWindow>("UpgradeWindow");
    registry.RegisterType<MachineUpgradeWindow>("MachineUpgradeWindow");
    registry.RegisterType<CtrlRoomUpgradeWindow>("CtrlRoomUpgradeWindow");
    registry.RegisterType<NewFloorWindow>("NewFloorWindow");
    registry.RegisterType<OfflineWindow>("OfflineWindow");
    registry.RegisterType<FlyRewardWindow>("FlyRewardWindow");
    registry.RegisterType<ResetFloorWindow>("ResetFloorWindow");
    registry.RegisterType<NewWorldWindow>("NewWorldWindow");
    registry.RegisterType<GameClearWindow>("GameClearWindow");
    registry.RegisterType<RateWindow>("RateWindow");
    registry.RegisterType<OstrelMsgTipWindow>("OstrelMsgTipWindow");
    registry.RegisterType<NotAdsWindow>("NotAdsWindow");
    registry.RegisterType<IAPWaitWindow>("IAPWaitWindow");
    registry.RegisterType<SimulatedAdWindow>("SimulatedAdWindow");
    registry.RegisterType<SandboxStoreWindow>("SandboxStoreWindow");
    // The top panel passes this same string to WindowMgr::OpenWindow, as it does for the setting,
    // guide, spin and shop windows, so a changed name has to be followed up there.
    registry.RegisterType<CEOWindow>("CEOWindow");
    registry.RegisterType<CEOUpgradeWindow>("CEOUpgradeWindow");
    registry.RegisterType<AchievementWindow>("AchievementWindow");
    registry.RegisterType<MissionWindow>("MissionWindow");
    registry.RegisterType<TipGiftWindow>("TipGiftWindow");
    registry.RegisterType<TipGuideWindow>("TipGuideWindow");
    registry.RegisterType<GoldItemWindow>("GoldItemWindow");
    registry.RegisterType<SpinWindow>("SpinWindow");
    registry.RegisterType<ShopWindow>("ShopWindow");
    // Script and test paths whose first segment names an open window start at its root.
    engine::ScreenQuery::SetWindowRootFinder(
        [](std::string_view typeName) { return WindowMgr::Instance().FindOpenWindowRoot(typeName); });
}
