// The shipped world-anchored UI parts: they load without a warning, inside every platform step,
// with every node the permit panel and the build buttons look up.

#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldAnchor.h"
#include "game/GameComponents.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// A missing node and a missing component both give false, so a failed check does not tell which
// one it was. The root itself must not be null.
template <class T> bool Has(Node* root, const std::string& path) {
    Node* node = root->Find(path);
    return node && node->GetComponent<T>();
}

} // namespace

TEST(WorldUiTemplatesTest, EveryPlatformStepCarriesThePermitAndABuildButtonPerMachine) {
    // The engine comes first and outlives all three platforms, which are built and destroyed one
    // after another within this single test.
    Engine engine;
    Paths::SetAssetsDir(FF_ASSETS_DIR);
    RegisterGameComponents();
    // Machine slots for steps 1 to 3, read with step - 1: Platform_2 must have exactly 7 slots,
    // not merely 7 or more.
    const int machines[] = {4, 7, 10};
    for (int step = 1; step <= 3; ++step) {
        const std::string path = "Prefab/Modles/Platform_" + std::to_string(step);
        // Declared inside the loop, so each platform is judged by its own messages only.
        LogCapture log;
        std::string error;
        Node* platform = TemplateStore::Shared().Instantiate(path, nullptr, &error);
        ASSERT_NE(platform, nullptr) << path << ": " << error;
        EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0u)
            << path << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u) << path;

        const std::string panel = "FactoryUI/TimeLock/";
        EXPECT_TRUE(Has<WorldAnchor>(platform, "FactoryUI/TimeLock")) << path;
        EXPECT_TRUE(Has<Button>(platform, panel + "BuildingPermit/btnUpgrade")) << path;
        EXPECT_TRUE(Has<Text>(platform, panel + "BuildingPermit/btnUpgrade/Text")) << path;
        EXPECT_TRUE(Has<Text>(platform, panel + "BuildingPermitPending/TextTime")) << path;
        EXPECT_TRUE(Has<Image>(platform, panel + "BuildingPermitPending/Progress/Fill")) << path;
        EXPECT_TRUE(Has<Button>(platform, panel + "BuildingPermitPending/btnSkip")) << path;
        EXPECT_TRUE(Has<Button>(platform, panel + "BuildingPermitPending/btnDiamond")) << path;
        EXPECT_TRUE(Has<Text>(platform, panel + "BuildingPermitPending/btnDiamond/Text")) << path;
        // Has only answers yes or no, so the bar is looked up again to read its type. A missing
        // node passes on as null and is stopped by the assert below.
        Node* fill = platform->Find(panel + "BuildingPermitPending/Progress/Fill");
        Image* bar = fill ? fill->GetComponent<Image>() : nullptr;
        ASSERT_NE(bar, nullptr) << path;
        EXPECT_EQ(bar->GetType(), Image::Type::Filled) << path;

        Node* slots = platform->Find("machine");
        ASSERT_NE(slots, nullptr);
        ASSERT_EQ(slots->ChildCount(), static_cast<size_t>(machines[step - 1])) << path;
        for (size_t i = 0; i < slots->ChildCount(); ++i) {
            // The remaining paths of a slot are relative to this node, so the button is expected
            // at Lock/lock/Button under each child of machine. A slot without it ends the test,
            // because everything after it dereferences the lock.
            Node* lock = slots->Child(i)->Find("Lock/lock");
            ASSERT_NE(lock, nullptr) << path << " slot " << i + 1;
            EXPECT_TRUE(Has<Button>(lock, "Button")) << path << " slot " << i + 1;
            EXPECT_TRUE(Has<WorldAnchor>(lock, "Button")) << path << " slot " << i + 1;
            EXPECT_TRUE(Has<Text>(lock, "Button/Text")) << path << " slot " << i + 1;
            EXPECT_NE(lock->Find("Button/un"), nullptr) << path << " slot " << i + 1;
            EXPECT_FALSE(lock->Find("Button/un")->ActiveSelf()) << path;
        }
        platform->DestroyImmediate();
    }
}
