#pragma once
// A camera rig over a stand-in platform: the shipped tables and factory models (for the platform
// step), the shipped rig template, the input layer and a fixed frame step. The window framework
// and the tutorial are played by the hooks a test sets.

#include "ReopenSave.h"
#include "config/RefDataMgr.h"
#include "core/CoDelegator.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/ResetWorldMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/time/WallClock.h"
#include "meta/TutorialMgr.h"
#include "scene/CameraCtrl.h"
#include "scene/CameraHooks.h"
#include "scene/SceneComponents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace scene_test {

constexpr double DT = 1.0 / 60.0;

class CameraFixture : public ::testing::Test {
protected:
    CameraFixture() {
        engine::Paths::SetSaveDir(saveDir.Path());
        ReopenSave();                                  // this test's empty folder, whatever ran before it
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(1796083200LL * 1000));
        engine::Screen::SetSize(540, 960);
        engine::RegisterEngineComponents(engine::ComponentRegistry::Shared());
        RegisterSceneComponents(engine::ComponentRegistry::Shared());
        engine::Input::Install(*eng);
        CameraHooks::Shared() = CameraHooks{};
        CameraHooks::Shared().currentPlatform = [this] { return platform; };
    }
    ~CameraFixture() override {
        CameraHooks::Shared() = CameraHooks{};
        TutorialMgr::CurTutorial = TutorialType::Null;
        TutorialMgr::baseTutorialState = BaseTutorialState::Welcome;
        eng.reset();
        engine::Input::Reset();
        engine::WallClock::SetCurrent(nullptr);
    }

    // The factory models, so the rig reads the current factory's platform step.
    void BootEconomy(int platformLv = 0) {
        CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
        ResetWorldMgr::Instance().Init();
        CurrencyMgr::Instance().Init();
        CEOMgr::Instance().Init();
        UpgradeMgr::Instance().Init();
        BoostMgr::Instance().Init();
        OfflineMgr::Instance().Init();
        FactoryMgr::Instance().Init();
        ASSERT_NE(FactoryMgr::Instance().GetCurrentFactory(), nullptr);
        if (platformLv > 0)
            FactoryMgr::Instance().GetCurrentFactory()->SetPlatformLv(platformLv);
    }

    // The base tutorial running at `state`.
    static void SetTutorial(BaseTutorialState state) {
        TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
        TutorialMgr::baseTutorialState = state;
    }

    CameraCtrl& InitRig() {
        CameraCtrl& rig = CameraCtrl::Instance();
        rig.Init();
        return rig;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            eng->Frame(DT);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / DT + 0.5)); }

    engine::Node* RigNode() { return CameraCtrl::Instance().GetNode(); }

    testing_support::TempDir saveDir;
    std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();
    engine::Node* platform = engine::Node::Create("Platform");
};

} // namespace scene_test
