#include "game/WindowOpenersInstall.h"

#include "economy/EconomyPorts.h"
#include "engine/scene/Node.h"
#include "meta/RateMgr.h"
#include "services/MyAdManager.h"
#include "ui/GameClearWindow.h"
#include "ui/OfflineWindow.h"
#include "ui/OstrelMsgTipWindow.h"
#include "ui/RateWindow.h"
#include "ui/ServiceCardWindows.h"
#include "ui/WindowMgr.h"

namespace {

class OfflineOpener final : public OfflineWindowOpener {
public:
    void OpenWindow(int64_t offTime) override { OfflineWindow::OpenWindow(offTime); }
};

class GameClearOpener final : public GameClearWindowOpener {
public:
    void OpenWindow() override { WindowMgr::Instance().OpenWindow<GameClearWindow>(); }
};

} // namespace

void InstallWindowOpeners() {
    static OfflineOpener offline;
    static GameClearOpener gameClear;
    // Only where nothing is installed yet: a test's or tool's own opener wins.
    if (!OfflineWindowOpener::IsSet())
        OfflineWindowOpener::Set(&offline);
    if (!GameClearWindowOpener::IsSet())
        GameClearWindowOpener::Set(&gameClear);
    if (!RateMgr::HasWindowOpener())
        RateMgr::SetWindowOpener([] { WindowMgr::Instance().OpenWindow<RateWindow>(); });
    // The ads layer's notices ("Not AD Ready,Please Wait!") have their own short-message window.
    MyAdManager::Instance().SetTipPresenter(
        [](const std::string& text) { OstrelMsgTipWindow::ShowTip(text); });
    engine::Node::Create("ServiceCards")->AddComponent<ServiceCards>();
}
