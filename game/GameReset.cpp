#include "game/GameReset.h"

#include "config/RefDataMgr.h"
#include "core/Singleton.h"
#include "economy/EconomyPorts.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/ProcessState.h"
#include "game/GameWiring.h"
#include "services/ServicesState.h"

void ResetGame() {
    DisconnectGameParts();
    SingletonRegistry::DestroyAll();
    RefDataMgr::ClearTables();
    EconomyAnalytics::Set(nullptr);
    OfflineWindowOpener::Set(nullptr);
    GameClearWindowOpener::Set(nullptr);
    AchievementProfitSource::Set(nullptr);
    UpgradeMgr::SetCurWorldSource(nullptr);
    ResetServicesState();
    engine::ResetProcessState();
}
