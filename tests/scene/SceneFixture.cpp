#include "SceneFixture.h"

#include "ReopenSave.h"

#include "config/RefDataMgr.h"
#include "core/CoDelegator.h"
#include "core/ObjectPool.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "game/BootTable.h"
#include "game/CameraHooksInstall.h"
#include "game/GameComponents.h"
#include "save/LocalSave.h"
#include "scene/CameraCtrl.h"
#include "scene/WorldLook.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace scene_test {

SceneTest::SceneTest() {
    engine::Paths::SetSaveDir(saveDir.Path());
    ReopenSave(); // this test's empty folder, whatever ran before it
    engine = std::make_unique<engine::Engine>();
    engine::Random::Shared().Seed(7);
}

SceneTest::~SceneTest() {
    FactoryViewMgr::Instance().Clear(); // the manager outlives the test's scene
    engine.reset();
}

void SceneTest::Boot() {
    namespace fs = std::filesystem;
    ReopenSave(); // a restart reads the save from disk, as a new process does
    for (const char* folder : {"refdata", "Prefab", "Anim", "ui", "Atlas"})
        fs::copy(fs::path(FF_ASSETS_DIR) / folder, assetsDir.Path() / folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing); // a restart boots again
    // The fonts (the build copies them from the system) are large and never replaced: linked.
    if (!fs::exists(assetsDir.Path() / "fonts"))
        fs::create_directory_symlink(fs::path(FF_BUILD_ASSETS_DIR) / "fonts", assetsDir.Path() / "fonts");
    for (const auto& [relative, text] : m_replacements) {
        fs::create_directories((assetsDir.Path() / relative).parent_path());
        std::ofstream(assetsDir.Path() / relative, std::ios::trunc) << text;
    }
    engine::Paths::SetAssetsDir(assetsDir.Path());
    // Templates read before are of another assets copy (or of the run before the restart).
    engine::TemplateStore::Shared().ClearCache();
    ObjectPool::Instance().ForgetTemplates();
    for (const auto& [key, value] : m_ints)
        LocalSave::SetInt(key, value);
    WorldLooks::Reload();
    RegisterGameComponents();
    CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
    BootTable::RunOnly({"ObjectPool", "ResetWorldMgr", "CurrencyMgr", "CEOMgr", "UpgradeMgr", "BoostMgr",
                        "OfflineMgr", "FactoryMgr"});
    // The boot's InitView.
    InstallCameraHooks();
    FactoryViewMgr::Instance().Init();
    CameraCtrl::Instance().Init();
}

void SceneTest::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        engine->Frame(dt);
        FactoryMgr::Instance().Update();
        FactoryViewMgr::Instance().Update();
    }
}

FactoryView& SceneTest::View() {
    if (!Views().currentFactoryView)
        throw std::runtime_error("no factory view on screen");
    return *Views().currentFactoryView;
}

PlatformCar& SceneTest::Platform() {
    if (!View().platformCar)
        throw std::runtime_error("no platform");
    return *View().platformCar;
}

} // namespace scene_test
