// The earnings pop's amount: the text in the game's number format with its multiplier line, and
// the label riding over the pop, growing and shrinking with the pop's own scale.

#include "scene/EarnLabel.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldAnchor.h"
#include "game/GameComponents.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(EarnLabelText, PlusTheAmountAndAMultiplierLineOnlyAboveOne) {
    struct Case {
        double gain;
        bool gold;
        float mul;
        const char* text;
    };
    for (const Case& c : {Case{840, false, 1.0f, "+840"}, Case{840, true, 3.0f, "+840\nx6"},
                          Case{840, false, 1.5f, "+840\nx1.5"}, Case{12, true, 1.0f, "+12\nx2"},
                          Case{0, false, 1.0f, "+0"}, Case{999, false, 1.25f, "+999\nx1.25"}})
        EXPECT_EQ(EarnLabel::EarnText(c.gain, c.gold, c.mul), c.text)
            << c.gain << " " << c.gold << " " << c.mul;
    // Yellow for gold, white otherwise, drawn opaque.
    EXPECT_EQ(EarnLabel::EarnColor(true), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(EarnLabel::EarnColor(false), glm::vec4(1, 1, 1, 1));
}

TEST(EarnLabelOnThePop, TheShippedPopShowsItsAmountOverItselfAtThePopsScale) {
    Engine engine;
    Screen::SetSize(540, 960);
    Paths::SetAssetsDir(FF_ASSETS_DIR);
    RegisterGameComponents();
    Node* cameraNode = Node::Create("Camera");
    cameraNode->SetTag("MainCamera");
    Camera* camera = cameraNode->AddComponent<Camera>();

    std::string error;
    Node* pop = TemplateStore::Shared().Instantiate("Prefab/Particle/coinCount", nullptr, &error);
    ASSERT_NE(pop, nullptr) << error;
    pop->SetPosition({0, 0, 20});
    Node* labelNode = pop->Find("Pop/txtEarn");
    ASSERT_NE(labelNode, nullptr);
    auto* label = labelNode->GetComponent<EarnLabel>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->txtEarn, nullptr);
    label->SetEarn(840, true, 3.0f);
    EXPECT_EQ(label->GetText(), "+840\nx6");
    EXPECT_EQ(label->txtEarn->Color(), glm::vec4(1, 1, 0, 1));

    // Its left edge is at the label's point beside the coin, as the camera sees it; at full size
    // the 300-unit label is 300 × 0.72 (the 540-pixel screen) × 1.3 (near: the upper scale limit).
    pop->Find("Pop")->SetLocalScale(glm::vec3(1.0f));
    const auto corners = label->txtEarn->Rect()->ScreenCorners();
    const glm::vec3 point = camera->WorldToScreenPoint(labelNode->Position());
    EXPECT_NEAR(corners[0].x, point.x, 1.0f);
    EXPECT_NEAR((corners[0].y + corners[1].y) / 2.0f, point.y, 1.0f);
    const float width = corners[2].x - corners[0].x;
    EXPECT_NEAR(width, 300.0f * 0.72f * 1.3f, 1.0f);

    // The pop's animation shrinks "Pop" away at its end: the text goes with it.
    pop->Find("Pop")->SetLocalScale(glm::vec3(0.5f));
    const auto half = label->txtEarn->Rect()->ScreenCorners();
    EXPECT_NEAR(half[2].x - half[0].x, width * 0.5f, 1.0f);
    pop->Find("Pop")->SetLocalScale(glm::vec3(0.0f));
    EXPECT_FALSE(labelNode->GetComponent<WorldAnchor>()->Place().visible);
}
