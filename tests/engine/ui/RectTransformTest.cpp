#include "UiTestSupport.h"

#include <cmath>

using namespace engine;
using namespace ui_test;

namespace {

struct CornerCase {
    const char* name;
    glm::vec2 anchor; // also the pivot: the box sits in that corner of the screen
};

const CornerCase CORNERS[] = {{"BottomLeft", {0, 0}}, {"BottomRight", {1, 0}},  {"TopLeft", {0, 1}},
                              {"TopRight", {1, 1}},   {"Center", {0.5f, 0.5f}}, {"TopCenter", {0.5f, 1}}};
const glm::ivec2 SCREENS[] = {{540, 960}, {1080, 1920}, {750, 1334}, {1200, 1600}};

class AnchorTest : public UiFixture, public ::testing::WithParamInterface<CornerCase> {};

} // namespace

// A box anchored and pivoted at a corner stays glued to that corner of the screen at every
// screen size, and its offset and size scale with the canvas.
TEST_P(AnchorTest, StaysInItsCornerAtEveryScreenSize) {
    const glm::vec2 a = GetParam().anchor;
    auto* box = AddRect(canvasNode, "box", a, a, a, {100, 50});
    for (const glm::ivec2& screen : SCREENS) {
        Screen::SetSize(screen.x, screen.y);
        const float s = canvas->ScaleFactor();
        const glm::vec2 screenSize(screen);
        box->SetAnchoredPosition({0, 0});
        auto corners = box->ScreenCorners(); // BL, TL, TR, BR
        const glm::vec2 lo = corners[0], hi = corners[2];
        EXPECT_NEAR(hi.x - lo.x, 100 * s, 1e-3f);
        EXPECT_NEAR(hi.y - lo.y, 50 * s, 1e-3f);
        const glm::vec2 pivotPoint = lo + (hi - lo) * a;
        EXPECT_NEAR(pivotPoint.x, screenSize.x * a.x, 1e-3f) << GetParam().name << " " << screen.x;
        EXPECT_NEAR(pivotPoint.y, screenSize.y * a.y, 1e-3f) << GetParam().name << " " << screen.y;

        box->SetAnchoredPosition({20, -10});
        EXPECT_NEAR(box->ScreenCorners()[0].x - lo.x, 20 * s, 1e-3f);
        EXPECT_NEAR(box->ScreenCorners()[0].y - lo.y, -10 * s, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Corners, AnchorTest, ::testing::ValuesIn(CORNERS),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiFixture, StretchedRectanglesFollowTheParentWithInsets) {
    Screen::SetSize(540, 960);
    auto* panel = AddRect(canvasNode, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->Stretch({10, 20, 30, 40});
    const glm::vec2 size = canvas->Size();
    EXPECT_NEAR(panel->Size().x, size.x - 40, 1e-3f);
    EXPECT_NEAR(panel->Size().y, size.y - 60, 1e-3f);
    const float s = canvas->ScaleFactor();
    EXPECT_NEAR(panel->ScreenCorners()[0].x, 10 * s, 1e-3f);
    EXPECT_NEAR(panel->ScreenCorners()[0].y, 20 * s, 1e-3f);
    EXPECT_NEAR(panel->ScreenCorners()[2].x, 540 - 30 * s, 1e-3f);
    EXPECT_NEAR(panel->ScreenCorners()[2].y, 960 - 40 * s, 1e-3f);

    // A child anchored to the panel's top-right moves with the panel when the screen is resized.
    auto* badge = AddRect(panel->GetNode(), "badge", {1, 1}, {1, 1}, {1, 1}, {10, 10});
    Screen::SetSize(1080, 1920);
    const float s2 = canvas->ScaleFactor();
    EXPECT_NEAR(badge->ScreenCorners()[2].x, 1080 - 30 * s2, 1e-3f);
    EXPECT_NEAR(badge->ScreenCorners()[2].y, 1920 - 40 * s2, 1e-3f);
}

TEST_F(UiFixture, ScaleAndRotationTurnAboutThePivot) {
    auto* box = AddRect(canvasNode, "box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    box->GetNode()->SetLocalScale({2, 2, 1});
    const float s = canvas->ScaleFactor();
    const glm::vec2 center(375, 667);
    EXPECT_NEAR(box->ScreenCorners()[0].x, center.x, 1e-3f);
    EXPECT_NEAR(box->ScreenCorners()[2].x, center.x + 200 * s, 1e-3f);
    box->GetNode()->SetLocalScale({1, 1, 1});
    box->GetNode()->SetLocalEulerAngles({0, 0, 90});
    const auto corners = box->ScreenCorners();
    EXPECT_NEAR(corners[3].x, center.x, 1e-2f); // bottom-right corner turned up to straight above the pivot
    EXPECT_NEAR(corners[3].y, center.y + 100 * s, 1e-2f);
}

namespace {
struct MatchCase {
    float aspect;
    float match;
};
class MatchFactorTest : public UiFixture, public ::testing::WithParamInterface<MatchCase> {};
} // namespace

// The UI root's rule: match = clamp((aspect − 0.56) × 5, 0, 1); the canvas scale blends the width
// and height fits logarithmically.
TEST_P(MatchFactorTest, ScalesBetweenWidthAndHeightFits) {
    const int height = 2000;
    const int width = static_cast<int>(std::lround(GetParam().aspect * height));
    Screen::SetSize(width, height);
    const float match = std::clamp((Screen::Aspect() - 0.56f) * 5.0f, 0.0f, 1.0f);
    EXPECT_NEAR(match, GetParam().match, 1e-3f);
    canvas->SetMatchWidthOrHeight(match);
    const float byWidth = static_cast<float>(width) / 750.0f, byHeight = static_cast<float>(height) / 1334.0f;
    const float expected = std::pow(byWidth, 1.0f - match) * std::pow(byHeight, match);
    EXPECT_NEAR(canvas->ScaleFactor(), expected, 1e-4f);
    if (match == 0.0f) {
        EXPECT_NEAR(canvas->Size().x, 750.0f, 1e-2f); // tall screens: the full reference width shows
    }
    if (match == 1.0f) {
        EXPECT_NEAR(canvas->Size().y, 1334.0f, 1e-2f); // wide screens: the full reference height shows
    }
    // Whatever the blend, nothing of the reference area is cut off on the matched side.
    EXPECT_GE(canvas->Size().x, 750.0f * (1.0f - match) - 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Aspects, MatchFactorTest,
                         ::testing::Values(MatchCase{0.5f, 0.0f}, MatchCase{0.56f, 0.0f},
                                           MatchCase{0.66f, 0.5f}, MatchCase{0.76f, 1.0f}),
                         [](const auto& p) {
                             return "Aspect" + std::to_string(static_cast<int>(p.param.aspect * 100));
                         });
