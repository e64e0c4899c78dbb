/*
 * Checks that a label's text is translated from a key and is translated again when the current
 * language changes. The key comes from the label's own text, from a call in code or from a
 * template, and the result is read back from the Text component. The fixture loads the game's
 * reference tables first, since the expected translations come from them.
 */
#include "core/LangProxy.h"
#include "config/RefDataMgr.h"
#include "config/RefLanguage.h"
#include "core/Util.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

class LangProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        // No test runs a frame, so the tables have to be loaded by the time Start returns.
        engine.Routines().Start(RefDataMgr::Instance().Init());
        // Set after loading, because loading language rows sets the current language from the
        // device.
        RefLanguage::CurLang(10);
    }
    engine::Text* MakeText(const std::string& initial) {
        engine::Text* text = engine::Node::Create("Label")->AddComponent<engine::Text>();
        text->SetText(initial);
        return text;
    }
    engine::Engine engine;
};

TEST_F(LangProxyTest, ATextIsTranslatedFromItsOwnTextAndFollowsLanguageChanges) {
    engine::Text* text = MakeText("Sawmill");
    text->GetNode()->AddComponent<LangProxy>();
    EXPECT_EQ(text->GetText(), "Sawmill");
    RefLanguage::CurLang(40);
    EXPECT_EQ(text->GetText(), "锯木机");
    RefLanguage::CurLang(10);
    EXPECT_EQ(text->GetText(), "Sawmill");
}

TEST_F(LangProxyTest, CodeSetKeysKeepTheirFormatArguments) {
    engine::Text* text = MakeText("placeholder");
    // The test adds no LangProxy itself, yet the text must follow the language. The argument 12
    // has to be kept beside the key, so that the Chinese format can be filled in later.
    Util::SetTextFormat(text, "Offline time {0} min", {12});
    EXPECT_EQ(text->GetText(), "Offline time 12 min");
    RefLanguage::CurLang(40);
    EXPECT_EQ(text->GetText(), "离线时长 12 分钟");
    // A new key replaces the old key and its argument, and is translated at once into the current
    // language.
    Util::SetText(text, "Sawmill");
    EXPECT_EQ(text->GetText(), "锯木机");
}

TEST_F(LangProxyTest, ATemplateKeyWinsOverTheInitialText) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "Prefab");
    std::ofstream(assets.Path() / "Prefab" / "Label.json")
        << R"({"name": "Label", "components": [{"type": "Text"}, {"type": "LangProxy", "key": "Sawmill"}]})";
    RegisterGameComponents();
    // The registry is shared by the whole process, so Text is registered only if nothing has done
    // so yet.
    if (!engine::ComponentRegistry::Shared().Has("Text"))
        engine::ComponentRegistry::Shared().RegisterType<engine::Text>("Text");
    // The tables loaded in SetUp stay in memory; only the template is looked up in the temporary
    // folder.
    engine::Paths::SetAssetsDir(assets.Path());
    // Chosen before the template is built, so the first text shown must already be the
    // translation, without a language change to trigger it.
    RefLanguage::CurLang(40);
    engine::Node* node = engine::TemplateStore::Shared().Instantiate("Prefab/Label.json");
    ASSERT_NE(node, nullptr);
    const engine::Text* text = node->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "锯木机");
}

} // namespace
