#include "economy/ResetWorldMgr.h"

#include "config/RefWorld.h"
#include "core/Send.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/EconomyPorts.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/UpgradeMgr.h"
#include "save/LocalSave.h"
#include "save/StoredValue.h"

namespace {

// Saves from a build with more worlds than this one count as finished. The first world is 100, so
// with five worlds the last one is 104.
int LastWorldID() {
    const auto& worlds = RefWorld::cacheMap.Entries();
    return worlds.empty() ? 104 : worlds.back().first;
}

} // namespace

void ResetWorldMgr::Init() {
    m_resetWorldLevel = StoredValue::ReadInt(RESET_WORLD_LEVEL, 0, 0, StoredValue::MAX_LEVEL);
    InitOlderReset();
    InitMsg();
}

void ResetWorldMgr::InitMsg() {
    m_subscriptions.Add<&ResetWorldMgr::OnTryResetWorld>(SendType::TryResetWorld, this);
}

void ResetWorldMgr::ClearMsg() {
    m_subscriptions.Clear();
}

void ResetWorldMgr::Clear() {
    ClearMsg();
}

void ResetWorldMgr::SetResetWorldLevel(int value) {
    m_resetWorldLevel = value;
    LocalSave::SetInt(RESET_WORLD_LEVEL, value);
    Send::SendMsg(SendType::ResetWorldLevelChange);
}

void ResetWorldMgr::InitOlderReset() {
    if (LocalSave::GetInt(CUR_WORLD_ID_KEY, 1) > LastWorldID()) {
        IsReset = true;
        CurrencyMgr::Instance().Gold(0.0);
    }
}

void ResetWorldMgr::StartBattle() {
    if (IsReset) {
        Reset();
        return;
    }
    FactoryMgr& factories = FactoryMgr::Instance();
    const int current = factories.CurFactoryID();
    bool complete = current >= FactoryMgr::MAX_FACTORY_COUNT + 1;
    if (!complete && current == FactoryMgr::MAX_FACTORY_COUNT) {
        const FactoryInfo* last = factories.GetFactoryInfoFromID(FactoryMgr::MAX_FACTORY_COUNT);
        complete = last != nullptr && last->IsUnlockAll();
    }
    if (complete)
        factories.WorldLvUp();
}

void ResetWorldMgr::OnTryResetWorld(MsgArgs) {
    Reset();
}

void ResetWorldMgr::Reset() {
    GameClearWindowOpener::Current().OpenWindow();
    IsReset = false;
    SetResetWorldLevel(m_resetWorldLevel + 1);
    CurrencyMgr::Instance().Gold(0.0);
    CEOMgr::Instance().Reset();
    UpgradeMgr::Instance().Reset();
    // Missions, then achievements: the order they joined at boot. A bare economy has neither.
    WorldResetParticipant::ResetAll();
    FactoryMgr::Instance().Reset();
    // Committed at once: a crash before the next save would otherwise bring back a half-reset
    // economy (old coin stores beside an empty wallet).
    LocalSave::SaveAll();
    // The scene still shows the old factory until the game-clear button; what is on its lines was
    // priced before the reset and must not be paid into the emptied stores.
    Send::SendMsg(SendType::WorldReset);
}
