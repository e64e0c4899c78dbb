/*
 * Checks number parsing with its error log, and the node helpers that look up or add components
 * and change part of a transform. The node test builds a small tree, and each helper acts on the
 * same button.
 */
#include "core/Util.h"
#include "core/CoDelegator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(UtilTest, DoubleParsingLogsAndZeroesOnFailure) {
    engine::LogCapture log;
    double value = 5;
    EXPECT_TRUE(Util::TryDoubleParse("1.5", value));
    EXPECT_EQ(value, 1.5);
    EXPECT_FALSE(Util::TryDoubleParse("1,5x", value));
    // The failed parse overwrites the 1.5 from the call before, so a caller cannot keep a default
    // in the variable.
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "1,5x Error:"));
}

TEST(UtilTest, NodeHelpersChangeOneThingEach) {
    engine::Engine engine;
    engine::Node* root = engine::Node::Create("Root");
    engine::Node* button = engine::Node::Create("btnClose", engine::Node::Create("BG", root));
    auto* delegator = button->AddComponent<CoDelegator>();
    // The path starts below the root, whose own name is not part of it.
    EXPECT_EQ(Util::GetChildControl<CoDelegator>(root, "BG/btnClose"), delegator);
    EXPECT_EQ(Util::GetChildControl<CoDelegator>(root, "BG/missing"), nullptr);
    EXPECT_EQ(Util::GetChildControl<CoDelegator>(nullptr, "BG"), nullptr);
    // An existing component is returned, not doubled.
    EXPECT_EQ(Util::AddMissingComponent<CoDelegator>(button), delegator);

    button->SetLocalPosition({1, 2, 3});
    Util::SetPosY(button, 9);
    EXPECT_EQ(button->LocalPosition(), glm::vec3(1, 9, 3));
    Util::SetRotY(button, 90);
    EXPECT_NEAR(button->LocalEulerAngles().y, 90.0f, 1e-3f);
    Util::SetScale(button, 2);
    EXPECT_EQ(button->LocalScale(), glm::vec3(2));
    Util::SetExpandActive(button, false);
    EXPECT_FALSE(button->ActiveSelf());
}

} // namespace
