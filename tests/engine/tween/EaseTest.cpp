/*
 * Compares the easing curves with a table of known values and pins down the rules around them.
 * Each curve is called with a progress from 0 to 1 and gives the share of the way travelled, which
 * may leave 0..1 in between but has to meet both ends exactly. Integer codes select the curves, so
 * the tests also fix the numbers behind the names and what happens to a code outside the list. The
 * last tests cover the optional overshoot and the blinking curves, which the table leaves out.
 */
#include "engine/tween/Ease.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::EvaluateEase;

namespace {

// Expected values at a quarter, half and three quarters of the way. Code 6, for example, gives 1 -
// 0.75² = 0.4375 at a quarter.
struct EaseCase {
    int code;
    float at25, at50, at75;
};

// Values of the standard (Penner) curves, computed independently; back overshoot 1.70158.
const EaseCase CASES[] = {
    {1, 0.250000f, 0.500000f, 0.750000f},    {2, 0.076120f, 0.292893f, 0.617317f},
    {3, 0.382683f, 0.707107f, 0.923880f},    {4, 0.146447f, 0.500000f, 0.853553f},
    {5, 0.062500f, 0.250000f, 0.562500f},    {6, 0.437500f, 0.750000f, 0.937500f},
    {7, 0.125000f, 0.500000f, 0.875000f},    {8, 0.015625f, 0.125000f, 0.421875f},
    {9, 0.578125f, 0.875000f, 0.984375f},    {10, 0.062500f, 0.500000f, 0.937500f},
    {11, 0.003906f, 0.062500f, 0.316406f},   {12, 0.683594f, 0.937500f, 0.996094f},
    {13, 0.031250f, 0.500000f, 0.968750f},   {14, 0.000977f, 0.031250f, 0.237305f},
    {15, 0.762695f, 0.968750f, 0.999023f},   {16, 0.015625f, 0.500000f, 0.984375f},
    {17, 0.005524f, 0.031250f, 0.176777f},   {18, 0.823223f, 0.968750f, 0.994476f},
    {19, 0.015625f, 0.500000f, 0.984375f},   {20, 0.031754f, 0.133975f, 0.338562f},
    {21, 0.661438f, 0.866025f, 0.968246f},   {22, 0.066987f, 0.500000f, 0.933013f},
    {23, -0.005524f, -0.015625f, 0.088388f}, {24, 0.911612f, 1.015625f, 1.005524f},
    {25, 0.011969f, 0.500000f, 0.988031f},   {26, -0.064137f, -0.087698f, 0.182590f},
    {27, 0.817410f, 1.087697f, 1.064137f},   {28, -0.099682f, 0.500000f, 1.099682f},
    {29, 0.027344f, 0.234375f, 0.527344f},   {30, 0.472656f, 0.765625f, 0.972656f},
    {31, 0.117188f, 0.500000f, 0.882812f},
};

} // namespace

TEST(Ease, CurvesMatchTheStandardFormulasAtTheirKeyPoints) {
    for (const EaseCase& c : CASES) {
        const Ease ease = static_cast<Ease>(c.code);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        // The table is rounded to six decimals and the curves work in float, so exact equality
        // would be too strict.
        EXPECT_NEAR(EvaluateEase(ease, 0.25f), c.at25, 2e-5f);
        EXPECT_NEAR(EvaluateEase(ease, 0.5f), c.at50, 2e-5f);
        EXPECT_NEAR(EvaluateEase(ease, 0.75f), c.at75, 2e-5f);
    }
}

TEST(Ease, EveryCodeStartsAtZeroAndEndsExactlyAtOne) {
    // Runs over the whole code range, including the codes that have no row in the table.
    for (int code = 0; code < engine::EASE_CODE_COUNT; ++code) {
        const Ease ease = static_cast<Ease>(code);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
        // Exact equality matters: a tween that multiplies by this value would otherwise stop just
        // short of its target.
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f); // clamped outside [0, 1]
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, NumberingIsTheDataNumbering) {
    // The numbers are a contract with stored codes. Inserting an enumerator in the middle would
    // silently give existing codes another curve.
    EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
    EXPECT_EQ(static_cast<int>(Ease::OutQuad), 6);
    EXPECT_EQ(static_cast<int>(Ease::InBack), 26);
    EXPECT_EQ(static_cast<int>(Ease::OutBounce), 30);
    EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
    EXPECT_EQ(static_cast<int>(Ease::Flash), 32);
    EXPECT_EQ(static_cast<int>(Ease::InOutFlash), 35);
    EXPECT_EQ(engine::DEFAULT_EASE, Ease::OutQuad);
}

TEST(Ease, UnsetPlaysTheDefaultAndBadCodesFallBackWithAWarning) {
    // The default is OutQuad, which gives 1 - 0.5² = 0.75 here; a linear fallback would give 0.5.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Unset, 0.5f), 0.75f);
    engine::LogCapture log;
    // One past the last code, 35, and one below zero; each call logs its own warning.
    EXPECT_EQ(engine::EaseFromCode(36), Ease::OutQuad);
    EXPECT_EQ(engine::EaseFromCode(-1), Ease::OutQuad);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ease code"), 2u);
    EXPECT_EQ(engine::EaseFromCode(30), Ease::OutBounce);
}

TEST(Ease, BackOvershootCanBeChanged) {
    // With no overshoot InBack is a plain cubic.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    // InBack is t²((s + 1)t - s). At t = 0.2 an overshoot of 3 gives -0.088 and the default
    // 1.70158 about -0.046, so more overshoot dips lower.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f, 3.0f), EvaluateEase(Ease::InBack, 0.2f));
}

TEST(Ease, FlashBlinksBetweenStartAndEnd) {
    // Three steps: up, down, up.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f / 6.0f), 0.5f, 1e-5f);
    // Each step takes a third of the time, so the value peaks at 1/3, is halfway down at 1/2 and
    // is back at 0 at 2/3.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.3333f), 1.0f, 1e-3f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.6666f), 0.0f, 1e-3f);
    // The eased variants bend each step by a quadratic: halfway through the first step, In gives
    // 0.5² = 0.25 and Out gives 0.75.
    EXPECT_NEAR(EvaluateEase(Ease::InFlash, 1.0f / 6.0f), 0.25f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::OutFlash, 1.0f / 6.0f), 0.75f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::InOutFlash, 1.0f / 6.0f), 0.5f, 1e-5f);
}
