#pragma once
// The real game booted in this process over a fresh save, with the first factory and its first
// floor unlocked so the HUD shows; taps go through the engine's input and UI event path.

#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Launch.h"
#include "save/LocalSave.h"
#include "support/TestSupport.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>
#include <string>

namespace ui_game {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr double DT = 1.0 / 60.0;

class GameUiFixture : public ::testing::Test {
public:
    void SetUp() override {
        engine::Paths::SetSaveDir(SaveDir());
        engine::Paths::SetAssetsDir(AssetsDir());
        engine::Font::Shared().Reset();
        engine::SpriteAtlas::Clear();
        engine::Screen::SetSize(WIDTH, HEIGHT);
        engine::Input::Install(engine);
        engine::EventSystem::Install(engine);
        // A finished first-launch tutorial, so the whole HUD is there from the start.
        LocalSave::SetInt("TutorialID", 2);
        BeforeBoot();
        engine::Node::Create("Launch")->AddComponent<Launch>();
        engine.Frame(DT);
        FactoryInfo* factory = Factory();
        ASSERT_NE(factory, nullptr);
        if (!factory->IsUnlock()) {
            ASSERT_TRUE(factory->TryUnlockFactory());
        }
        if (Floor(1)->Level() == 0) {
            ASSERT_TRUE(Floor(1)->TryUnlock(false, false, false));
        }
        Frames(2);
    }
    virtual void BeforeBoot() {}
    virtual std::filesystem::path SaveDir() const { return saveDir.Path(); }
    virtual std::filesystem::path AssetsDir() const { return FF_BUILD_ASSETS_DIR; }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(DT);
    }
    // A node by path: the first segment names an open window ("MainWindow/Root/Bottom/BtnCollect").
    static engine::Node* Find(const std::string& path) {
        const size_t slash = path.find('/');
        engine::Node* root = WindowMgr::Instance().FindOpenWindowRoot(path.substr(0, slash));
        if (!root)
            return nullptr;
        return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
    }
    static engine::Text* TextAt(const std::string& path) {
        engine::Node* node = Find(path);
        return node ? node->GetComponent<engine::Text>() : nullptr;
    }
    static std::string Shown(const std::string& path) {
        engine::Text* text = TextAt(path);
        return text ? text->GetText() : "<no text at " + path + ">";
    }
    static bool Active(const std::string& path) {
        engine::Node* node = Find(path);
        return node && node->ActiveInHierarchy();
    }
    // Pointer down and up at the centre of the node's rectangle, then one frame.
    void Tap(const std::string& path) {
        engine::Node* node = Find(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(node->ActiveInHierarchy()) << path << " is hidden";
        auto* rect = node->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        engine::Input::InjectTap(rect->ScreenCenter());
        Frames(1);
    }
    // Opens a window and lets its opening animation finish.
    void Open(const std::string& name) {
        WindowMgr::Instance().OpenWindow(name);
        Frames(30);
    }

    static FactoryInfo* Factory() { return FactoryMgr::Instance().GetCurrentFactory(); }
    static FloorInfo* Floor(int position) { return Factory()->GetFloorInfoFromIndex(position - 1); }
    static double Cash() { return CurrencyMgr::Instance().Gold(); }
    static void SetCash(double value) { CurrencyMgr::Instance().Gold(value); }

    testing_support::TempDir saveDir;
    engine::Engine engine;
};

} // namespace ui_game
