#include "game/Launch.h"

#include "config/RefDataMgr.h"
#include "core/BattleMgr.h"
#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "core/SoundMgr.h"
#include "core/TimeMgr.h"
#include "economy/BoostMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/OfflineMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/time/Time.h"
#include "game/BootTable.h"
#include "game/CameraHooksInstall.h"
#include "game/GameComponents.h"
#include "game/GameWiring.h"
#include "game/SceneHooksInstall.h"
#include "game/WindowOpenersInstall.h"
#include "meta/TipMgr.h"
#include "save/LocalSave.h"
#include "scene/CameraCtrl.h"
#include "scene/FactoryViewMgr.h"
#include "services/MyEventManager.h"
#include "services/OstrelGames/OstrelSDKBundleBehaviour.h"

#include <clocale>
#include <locale>

using engine::Log;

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
    ConnectGameParts();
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
    // Without its floors, products or worlds the game would run on with nothing to play; it
    // stops here and says which file to mend, touching no manager and no save.
    if (const RefTableProblem* missing = RefDataMgr::MissingRequired()) {
        m_bootFailed = true;
        const std::string reason = "the game cannot start: its table " + RefTablePath(missing->asset) + " " +
                                   missing->reason +
                                   ". Reinstall the game, or point --assets at a complete assets folder.";
        Log::Error(reason);
        engine::Engine::Current().RequestStop(EXIT_BAD_TABLES, reason);
        co_return;
    }
    InitLogic();
    Log::Info("Launch.InitClient end");
    co_return;
}

void Launch::InitLogic() {
    MyEventManager::Instance().ConnectEconomy();
    BootTable::RunAll();
    InitView();
    GameStateMgr::Instance().SwitchState(GameState::Main);
    engine::FrameRenderer::AfterLoad(); // the scene and the main screen, before their first frame
}

// The views first, then the camera rig, which attaches to the current view's platform.
void Launch::InitView() {
    InstallCameraHooks();
    InstallWindowOpeners();
    InstallSceneHooks();
    FactoryViewMgr::Instance().Init();
    CameraCtrl::Instance().Init();
}

void Launch::UpdateView() {
    FactoryViewMgr::Instance().Update();
}

// The handlers write their in-memory accumulators on SaveGame; the commit follows so it holds them all.
void Launch::SaveData() {
    Send::SendMsg(SendType::SaveGame);
    LocalSave::SaveAll();
}

void Launch::Update() {
    if (m_bootFailed)
        return;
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
    m_sinceSave += engine::Time::UnscaledDeltaTime();
    if (m_sinceSave + 1e-6 >= SAVE_INTERVAL) {
        m_sinceSave = 0.0;
        SaveWhilePlaying();
    }
}

// Without it a killed process (the phone's memory killer, a crash, a power cut) would lose every
// coin store and achievement step since focus was last lost, and the next start would count the
// whole session as time away.
void Launch::SaveWhilePlaying() {
    OfflineMgr& offline = OfflineMgr::Instance();
    if (offline.hasInit && !offline.IsPaused())
        offline.SetOfflineDate(TimeMgr::Instance().GetTimeStamp(true));
    SaveData();
    Log::Debug("Launch: saved at play second " +
               std::to_string(static_cast<long long>(engine::Time::UnscaledTime() + 0.5)));
}

void Launch::OnApplicationFocus(bool focus) {
    if (m_bootFailed)
        return;
    OfflineMgr::Instance().OnPause(!focus);
    if (focus)
        Send::SendMsg(SendType::FocusOn);
    else
        SaveData();
}

void Launch::OnApplicationQuit() {
    if (m_bootFailed)
        return;
    OfflineMgr::Instance().OnPause(true);
    SaveData();
}
