/*
 * Undoes the game's process-wide state in a fixed order, from the wiring through the singletons
 * and static hooks down to the engine.
 */
#include "game/GameReset.h"

#include "config/RefDataMgr.h"
#include "core/Singleton.h"
#include "economy/EconomyPorts.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/ProcessState.h"
#include "game/GameWiring.h"
#include "meta/RateMgr.h"
#include "meta/TutorialMgr.h"
#include "meta/TutorialView.h"
#include "scene/SceneInput.h"
#include "services/ServicesState.h"

void ResetGame() {
    // Comes before the destruction below, so the wired hooks no longer lead to managers that are
    // going away.
    DisconnectGameParts();
    SingletonRegistry::DestroyAll();
    RefDataMgr::ClearTables();
    EconomyAnalytics::Set(nullptr);
    OfflineWindowOpener::Set(nullptr);
    GameClearWindowOpener::Set(nullptr);
    AchievementProfitSource::Set(nullptr);
    UpgradeMgr::SetCurWorldSource(nullptr);
    TutorialMgr::CurTutorial = TutorialType::Null;
    TutorialMgr::baseTutorialState = BaseTutorialState::Welcome;
    TutorialView::Set(nullptr);
    RateMgr::SetWindowOpener(nullptr);
    // The opposite of what InstallCameraHooks sets.
    SceneInput::sendCtrlMessages = true;
    ResetServicesState();
    engine::ResetProcessState();
}
