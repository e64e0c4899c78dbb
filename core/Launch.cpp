#include "core/Launch.h"

#include "config/RefDataMgr.h"
#include "core/BattleMgr.h"
#include "core/CoDelegator.h"
#include "core/GameComponents.h"
#include "core/GameStateMgr.h"
#include "core/LanguageMgr.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/SettingsMgr.h"
#include "core/SoundMgr.h"
#include "core/TimeMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/ResetWorldMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "meta/AchievementMgr.h"
#include "meta/MissionMgr.h"
#include "meta/ShopMgr.h"
#include "meta/SpinMgr.h"
#include "meta/TipMgr.h"
#include "save/LocalSave.h"
#include "services/MyAdManager.h"
#include "services/MyEventManager.h"
#include "services/MyIAPManager.h"
#include "services/NoAdsMgr.h"
#include "services/OstrelGames/OstrelSDKBundleBehaviour.h"

#include <clocale>
#include <exception>
#include <locale>

using engine::Log;

namespace {

struct BootStep {
    const char* name;
    void (*run)();
};

// The manager start-up order. It is fixed: the wallet, research, CEOs and achievements exist before
// the factory models read their multipliers; FactoryMgr registers for OfflineTimeGain before the
// switch to Main settles the time away; views are built after every model. Each row is the
// manager's first access followed by its call. Managers join at their place in this order:
//   1 LanguageMgr.Init  2 SettingsMgr.Init  3 ObjectPool.Init  4 TimeMgr.Init  5 ResetWorldMgr.Init
//   6 BattleMgr.Init  7 CurrencyMgr.Init  8 MissionMgr.InitList + InitMsg  9 CEOMgr.Init
//  10 UpgradeMgr.Init  11 AchievementMgr.Init  12 BoostMgr.Init  13 SpinMgr.Init  14 OfflineMgr.Init
//  15 FactoryMgr.Init  16 RateMgr.Init  17 TipMgr.Init  18 NoAdsMgr.Init  19 MyAdManager.Init
//  20 MyIAPManager.InitData  21 ShopMgr.Init  22 TutorialMgr.Init
// then InitView (FactoryViewMgr.Init, CameraCtrl.Init) and the switch to Main.
const BootStep MANAGER_INIT_ORDER[] = {
    {"LanguageMgr.Init", [] { LanguageMgr::Instance().Init(); }},
    {"SettingsMgr.Init", [] { SettingsMgr::Instance().Init(); }},
    {"ObjectPool.Init", [] { ObjectPool::Instance().Init(); }},
    {"TimeMgr.Init", [] { TimeMgr::Instance().Init(); }},
    {"ResetWorldMgr.Init", [] { ResetWorldMgr::Instance().Init(); }},
    {"BattleMgr.Init", [] { BattleMgr::Instance().Init(); }},
    {"CurrencyMgr.Init", [] { CurrencyMgr::Instance().Init(); }},
    {"MissionMgr.InitList", [] { MissionMgr::Instance().InitList(); }},
    {"MissionMgr.InitMsg", [] { MissionMgr::Instance().InitMsg(); }},
    {"CEOMgr.Init", [] { CEOMgr::Instance().Init(); }},
    {"UpgradeMgr.Init", [] { UpgradeMgr::Instance().Init(); }},
    {"AchievementMgr.Init", [] { AchievementMgr::Instance().Init(); }},
    {"BoostMgr.Init", [] { BoostMgr::Instance().Init(); }},
    {"SpinMgr.Init", [] { SpinMgr::Instance().Init(); }},
    {"OfflineMgr.Init", [] { OfflineMgr::Instance().Init(); }},
    {"FactoryMgr.Init", [] { FactoryMgr::Instance().Init(); }},
    {"TipMgr.Init", [] { TipMgr::Instance().Init(); }},
    {"NoAdsMgr.Init", [] { NoAdsMgr::Instance().Init(); }},
    {"MyAdManager.Init", [] { MyAdManager::Instance().Init(); }},
    {"MyIAPManager.InitData", [] { MyIAPManager::Instance().InitData(); }},
    {"ShopMgr.Init", [] { ShopMgr::Instance().Init(); }},
};

} // namespace

void Launch::OnAwake() {
    Log::Info(" Launch Awake Begin......");
    Log::Info(std::string(" Factory Version:") + VERSION);
    // Number text is always "en-US": decimal point, no grouping, whatever the device's locale.
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(std::locale::classic());
    // Added only when none exists yet: a second one would destroy itself and its node, which here
    // is the boot node.
    if (!CoDelegator::HasInstance())
        GetNode()->GetOrAddComponent<CoDelegator>();
    if (!SoundMgr::HasInstance())
        GetNode()->GetOrAddComponent<SoundMgr>();
    RegisterGameComponents();
    // The publisher's services layer wakes with the scene, before any manager asks for an ad.
    engine::Node::Create("OstrelSDKBundle")
        ->AddComponent<OstrelGames::Bundles::Internal::OstrelSDKBundleBehaviour>();
    // The host keeps the screen awake and paces frames with vsync; one scene, so nothing to keep
    // alive across scene changes.
}

void Launch::Start() {
    CoDelegator::Coroutine(InitClient(), "InitClient");
}

engine::Routine Launch::InitClient() {
    Log::Info("Launch.InitClient begin");
    RefDataMgr::Instance().InitBasic();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    // Every table load completes inside its start, so this wait ends at once and the whole boot
    // still runs within the first frame.
    co_await CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
    InitLogic();
    Log::Info("Launch.InitClient end");
    co_return;
}

void Launch::InitLogic() {
    MyEventManager::Instance().ConnectEconomy();
    for (const BootStep& step : MANAGER_INIT_ORDER) {
        // One manager that fails to start (bad data it did not guard against) must not stop the
        // others or the game: it is logged by name and the boot goes on.
        try {
            step.run();
        } catch (const std::exception& e) {
            Log::Error(std::string("boot: ") + step.name + " failed: " + e.what());
        }
    }
    InitView();
    GameStateMgr::Instance().SwitchState(GameState::Main);
}

void Launch::InitView() {}

void Launch::UpdateView() {}

// The handlers write their in-memory accumulators on SaveGame; the commit follows so it holds them all.
void Launch::SaveData() {
    Send::SendMsg(SendType::SaveGame);
    LocalSave::SaveAll();
}

void Launch::Update() {
    TimeMgr::Instance().Update(engine::Time::DeltaTime());
    LocalSave::Update();
    if (BattleMgr::Instance().state != BattleState::Game)
        return;
    if (!m_playUpdatesLogged) {
        m_playUpdatesLogged = true;
        Log::Info("Launch: per-frame play updates begin at frame " +
                  std::to_string(engine::Time::FrameCount()));
    }
    FactoryMgr::Instance().Update();
    BoostMgr::Instance().Update();
    TipMgr::Instance().Update();
    UpdateView();
}

void Launch::OnApplicationFocus(bool focus) {
    OfflineMgr::Instance().OnPause(!focus);
    if (focus)
        Send::SendMsg(SendType::FocusOn);
    else
        SaveData();
}

void Launch::OnApplicationQuit() {
    OfflineMgr::Instance().OnPause(true);
    SaveData();
}
