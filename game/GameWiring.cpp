/*
 * Connects and disconnects three links between managers: the window port, the battle's start steps
 * and the earning probe. Whatever is set in one function must be cleared in the other.
 */
#include "game/GameWiring.h"

#include "core/BattleMgr.h"
#include "core/TimeMgr.h"
#include "core/WindowPort.h"
#include "economy/EconomyPorts.h"
#include "economy/FactoryMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/ResetWorldMgr.h"
#include "ui/WindowMgr.h"

namespace {

class WindowFramework final : public WindowPort {
public:
    void OpenWindow(std::string_view name) override { WindowMgr::Instance().OpenWindow(name); }
    void CloseGroupWindow(int group) override { WindowMgr::Instance().CloseGroupWindow(group); }
};

// Static because the port is given its address, which must outlive the connection.
WindowFramework s_windows;

} // namespace

void ConnectGameParts() {
    WindowPort::Set(&s_windows);
    BattleMgr::SetStartSteps([] {
        OfflineMgr::Instance().OnPause(false);
        ResetWorldMgr::Instance().StartBattle();
    });
    // HasInstance is tested first, so Instance is not called without a FactoryMgr.
    TimeMgr::SetEarningProbe(
        [] { return FactoryMgr::HasInstance() && FactoryMgr::Instance().FactoriesPerSecondIncome != 0.0; });
}

void DisconnectGameParts() {
    WindowPort::Set(nullptr);
    BattleMgr::SetStartSteps(nullptr);
    TimeMgr::SetEarningProbe(nullptr);
}
