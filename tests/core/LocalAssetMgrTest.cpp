#include "core/LocalAssetMgr.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;

namespace {

class LocalAssetMgrTest : public ::testing::Test {
protected:
    LocalAssetMgrTest() {
        engine::Paths::SetAssetsDir(assets.Path());
        audio = testing_support::InstallRecordingAudio();
    }
    // Creates the missing folders first, as an ofstream does not. Binary mode keeps "\n" a single
    // byte on every platform, so loaded text can be compared exactly.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((assets.Path() / relative).parent_path());
        std::ofstream(assets.Path() / relative, std::ios::binary) << text;
    }
    std::string Full(const std::string& relative) const { return (assets.Path() / relative).string(); }
    // Compares the whole line, so a message with a wrong path or an extra suffix does not count.
    static size_t ExactErrors(const LogCapture& log, const std::string& text) {
        size_t count = 0;
        for (const engine::LogLine& line : log.Lines())
            count += line.level == LogLevel::Error && line.text == text ? 1 : 0;
        return count;
    }

    testing_support::TempDir assets;
    std::shared_ptr<testing_support::AudioRecord> audio;
    engine::Engine engine;
};

// The child lets a test see that the content was parsed and not merely that a file was found.
constexpr const char* TEMPLATE = R"({"name": "Thing", "children": [{"name": "Child"}]})";

struct LoaderCase {
    const char* label;
    std::function<bool()> load; // true when the asset came back
    std::string file;           // where the asset is expected
    std::string content;        // what to put there
    std::string missingMessage; // the whole error line when it is absent, {root} for the assets root
};

// The messages are part of what is checked, including their uneven wording: Load_Prefab and
// Load_Avatar both report Load_UIPrefab, and Load_UI reports UIPrb_Local. Sprite and sound
// messages name the path without an extension, since those loaders accept more than one file type.
// Load_UI also puts Win_ before the name, so Main is read from ui/Win_Main.json.
std::vector<LoaderCase> LoaderCases() {
    auto& mgr = LocalAssetMgr::Instance();
    return {
        {"Load_UI", [&] { return mgr.Load_UI("Main") != nullptr; }, "ui/Win_Main.json", TEMPLATE,
         "Failed UIPrb_Local from {root}/ui/Win_Main.json"},
        {"Load_UIPrefab", [&] { return mgr.Load_UIPrefab("WindowMask") != nullptr; },
         "ui/Prefab/WindowMask.json", TEMPLATE, "Failed Load_UIPrefab from {root}/ui/Prefab/WindowMask.json"},
        {"Load_Prefab", [&] { return mgr.Load_Prefab("Modles/tree_1") != nullptr; },
         "Prefab/Modles/tree_1.json", TEMPLATE, "Failed Load_UIPrefab from {root}/Prefab/Modles/tree_1.json"},
        {"Load_Avatar", [&] { return mgr.Load_Avatar("ceo_3") != nullptr; }, "Atlas/Avatar/ceo_3.json",
         TEMPLATE, "Failed Load_UIPrefab from {root}/Atlas/Avatar/ceo_3.json"},
        {"Load_Anim", [&] { return mgr.Load_Anim("coin") != nullptr; }, "Atlas/Anim/coin.json", TEMPLATE,
         "Failed Load_Anim from {root}/Atlas/Anim/coin.json"},
        {"Load_UISprite png", [&] { return mgr.Load_UISprite("Common", "btn_green").has_value(); },
         "Atlas/Common/btn_green.png", "png bytes",
         "Load_UISprite: sprite = {root}/Atlas/Common/btn_green, failed!"},
        {"Load_UISprite svg", [&] { return mgr.Load_UISprite("Icon", "gold").has_value(); },
         "Atlas/Icon/gold.svg", "<svg/>", "Load_UISprite: sprite = {root}/Atlas/Icon/gold, failed!"},
        {"Load_Music", [&] { return mgr.Load_Music("click") != nullptr; }, "Sound/click.wav", "wav bytes",
         "Failed Load_Music from {root}/Sound/click"},
        {"Load_Music ogg", [&] { return mgr.Load_Music("bgm") != nullptr; }, "Sound/bgm.ogg", "ogg bytes",
         "Failed Load_Music from {root}/Sound/bgm"},
        {"Load_RefData",
         [&] {
             bool got = false;
             // This loader answers through a callback, so success is recorded there. The text must
             // match to the last line break.
             mgr.Load_RefData("floor", [&](const TextAsset* asset) { got = asset && asset->text == "x\n"; });
             return got;
         },
         "refdata/floor.txt", "x\n", "Failed Load_RefData from {root}/refdata/floor.txt"},
    };
}

// Fills the temporary root into an expected message: with root /tmp/a, "{root}/Sound/bgm" becomes
// "/tmp/a/Sound/bgm". The text must contain {root}, as replace throws when find returns npos.
std::string WithRoot(std::string text, const std::string& root) {
    text.replace(text.find("{root}"), 6, root);
    return text;
}

TEST_F(LocalAssetMgrTest, EachLoaderReadsItsFolderAndNamesTheMissingFile) {
    const std::string root = assets.Path().string();
    for (const LoaderCase& c : LoaderCases()) {
        SCOPED_TRACE(c.label);
        {
            // Each half has its own capture, so the error from the missing file is not counted
            // against the successful load.
            LogCapture log;
            EXPECT_FALSE(c.load());
            EXPECT_EQ(ExactErrors(log, WithRoot(c.missingMessage, root)), 1u);
            EXPECT_EQ(log.Count(LogLevel::Error, ""), 1u) << "one error line per missing asset";
        }
        // The same loader now has to succeed, which shows that an earlier failure is not
        // remembered.
        Write(c.file, c.content);
        {
            LogCapture log;
            EXPECT_TRUE(c.load());
            EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
        }
    }
}

TEST_F(LocalAssetMgrTest, FolderConstantsNameTheThreeMainFolders) {
    EXPECT_EQ(LocalAssetMgr::basic_ui, "ui/");
    EXPECT_EQ(LocalAssetMgr::basic_refdata, "refdata/");
    EXPECT_EQ(LocalAssetMgr::basic_music, "Sound/");
}

// The files lie close to where the loaders look, but not there: Load_UIPrefab reads ui/Prefab,
// Load_UI wants the Win_ prefix, and a sprite without a pack is not taken from Atlas itself.
TEST_F(LocalAssetMgrTest, AnAssetInAnotherKindsFolderIsNotFound) {
    Write("Prefab/WindowMask.json", TEMPLATE);
    Write("ui/Main.json", TEMPLATE);
    Write("Atlas/btn.png", "png");
    LogCapture log;
    EXPECT_EQ(LocalAssetMgr::Instance().Load_UIPrefab("WindowMask"), nullptr);
    EXPECT_EQ(LocalAssetMgr::Instance().Load_UI("Main"), nullptr);
    EXPECT_FALSE(LocalAssetMgr::Instance().Load_UISprite("", "btn").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 3u);
}

TEST_F(LocalAssetMgrTest, TemplateNamesMayCarryTheirExtension) {
    Write("Prefab/Particle/FxFly.json", TEMPLATE);
    auto withExtension = LocalAssetMgr::Instance().Load_Prefab("Particle/FxFly.json");
    auto without = LocalAssetMgr::Instance().Load_Prefab("Particle/FxFly");
    ASSERT_NE(withExtension, nullptr);
    // Comparing the pointers shows that both names lead to the same cached object and not to two
    // equal copies.
    EXPECT_EQ(withExtension, without) << "one parsed template for both spellings";
    EXPECT_EQ(withExtension->root.children.at(0).name, "Child");
}

TEST_F(LocalAssetMgrTest, ABrokenTemplateSaysWhereAndYieldsNothing) {
    // The children array is never closed, so the file is found but cannot be parsed. Two errors
    // follow: one from the parser with the position, and the loader's usual line.
    Write("Prefab/Modles/bad.json", "{\"name\": \"Bad\", \"children\": [}");
    LogCapture log;
    EXPECT_EQ(LocalAssetMgr::Instance().Load_Prefab("Modles/bad"), nullptr);
    EXPECT_EQ(ExactErrors(log, "Failed Load_UIPrefab from " + Full("Prefab/Modles/bad.json")), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefab/Modles/bad.json: ")) << "the parser's position";
}

TEST_F(LocalAssetMgrTest, NamesThatClimbOutOfTheAssetsFolderAreRefused) {
    // Files that exist just outside the root: a loader that followed ".." would find them.
    const std::string outside = "outside_" + assets.Path().filename().string();
    const std::filesystem::path parent = assets.Path().parent_path();
    std::ofstream(parent / (outside + ".json")) << TEMPLATE;
    std::ofstream(parent / (outside + ".png")) << "png";
    LogCapture log;
    // From Prefab, two steps up lead to the folder that holds the assets root, where the JSON file
    // lies.
    EXPECT_EQ(LocalAssetMgr::Instance().Load_Prefab("../../" + outside), nullptr);
    // Here the climb is split between pack and name: Atlas/../../ ends in the same outer folder,
    // so checking one of the two arguments alone would not be enough.
    EXPECT_FALSE(LocalAssetMgr::Instance().Load_UISprite("..", "../" + outside).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 2u);
    // These files lie beside the temporary folder, not in it, so the test removes them itself.
    std::filesystem::remove(parent / (outside + ".json"));
    std::filesystem::remove(parent / (outside + ".png"));
}

TEST_F(LocalAssetMgrTest, SpriteGivesPackNameAndFile) {
    Write("Atlas/Common/btn.svg", "<svg/>");
    auto sprite = LocalAssetMgr::Instance().Load_UISprite("Common", "btn");
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->pack, "Common");
    EXPECT_EQ(sprite->name, "btn");
    EXPECT_EQ(sprite->path, assets.Path() / "Atlas/Common/btn.svg");
    // A PNG beside it is preferred.
    Write("Atlas/Common/btn.png", "png");
    // The second call must look at the disk again; a remembered SVG path would hide the new PNG.
    EXPECT_EQ(LocalAssetMgr::Instance().Load_UISprite("Common", "btn")->path,
              assets.Path() / "Atlas/Common/btn.png");
}

TEST_F(LocalAssetMgrTest, RefDataCallsItsCallbackOnceEitherWay) {
    int calls = 0;
    // A non-null start value that is never dereferenced. It shows that the callback really
    // received null, which a null start value could not.
    const TextAsset* seen = reinterpret_cast<const TextAsset*>(1);
    LocalAssetMgr::Instance().Load_RefData("units", [&](const TextAsset* asset) {
        ++calls;
        seen = asset;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, nullptr);
    Write("refdata/units.txt", "a\tb\n");
    std::string name;
    LocalAssetMgr::Instance().Load_RefData("units", [&](const TextAsset* asset) {
        ++calls;
        name = asset ? asset->name : "";
    });
    EXPECT_EQ(calls, 2);
    // The asset carries the name that was asked for, without folder or extension.
    EXPECT_EQ(name, "units");
}

TEST_F(LocalAssetMgrTest, SoundsDecodeOnceAndAreSilentWithoutADevice) {
    Write("Sound/click.wav", "wav");
    auto first = LocalAssetMgr::Instance().Load_Music("click");
    // With or without its extension the name leads to the same decoded sound, so the recorder sees
    // a single load.
    auto again = LocalAssetMgr::Instance().Load_Music("click.wav");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(audio->loads, 1);

    auto silent = testing_support::InstallRecordingAudio(false);
    LogCapture log;
    EXPECT_EQ(LocalAssetMgr::Instance().Load_Music("click"), nullptr);
    // Called a second time to show that the warning and the attempt to open the device happen
    // once, not once per sound.
    EXPECT_EQ(LocalAssetMgr::Instance().Load_Music("click"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u) << "the file is there; only the device is missing";
    EXPECT_EQ(log.Count(LogLevel::Warning, "Audio unavailable"), 1u);
    EXPECT_EQ(silent->opens, 1) << "a failed device is not retried";
}

} // namespace
