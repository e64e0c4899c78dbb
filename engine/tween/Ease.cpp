/*
 * Turns an ease code and a time fraction into an eased fraction. EaseFromCode checks a raw number,
 * and EvaluateEase settles both ends of the range before choosing a curve. Most curves run through
 * tweeny from 0 to 1, while the exponential, elastic, back and flash families and InSine are
 * computed here. The functions keep no state, so calls can come in any order.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Log.h"

#include <cmath>
#include <numbers>
#include <string>
#include <tweeny/easing.h>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TWO_PI = 2.0f * PI;

// tweeny's polynomial, sine, circular and bounce curves match the standard formulas; its exponential
// curves do not reach 0 and 1 exactly, its elastic curves snap near the end and its back curves fix
// the overshoot, so those three families are written out here.
template <class E> float Run(const E& easing, float t) {
    // Running from 0 to 1 makes the result the eased fraction itself.
    return easing.run(t, 0.0f, 1.0f);
}

float InExpo(float t) {
    // At t = 0 the power would still be 2^-10, about 0.001, so zero is returned outright; at t = 1
    // it is exactly 1.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
float OutExpo(float t) {
    // Mirror of InExpo: here the formula falls about 0.001 short at t = 1, so that end is fixed.
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float InOutExpo(float t) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    // Doubled, t runs 0 to 2 and each half covers one unit: 0.25 gives 0.5 * 2^-5 = 0.0156, 0.75
    // gives 0.9844, and both halves meet at 0.5.
    t *= 2.0f;
    if (t < 1.0f)
        return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
}

float InElastic(float t) {
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    // The shift s is a quarter period, so at u = 0 the sine is sin(-π/2) = -1 and the curve
    // arrives at 1.
    const float p = 0.3f, s = p / 4.0f;
    const float u = t - 1.0f;
    return -(std::pow(2.0f, 10.0f * u) * std::sin((u - s) * TWO_PI / p));
}
float OutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    const float p = 0.3f, s = p / 4.0f;
    // Near t = 0 the sine is -1 and the power 1, so the curve leaves from 0; the swing then dies
    // away around 1.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TWO_PI / p) + 1.0f;
}
float InOutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    const float p = 0.3f * 1.5f, s = p / 4.0f;
    // u runs from -1 to 1, growing the swing in the first half and damping it in the second; at u
    // = 0 both formulas give 0.5.
    const float u = t * 2.0f - 1.0f;
    if (u < 0.0f)
        return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * TWO_PI / p);
    return std::pow(2.0f, -10.0f * u) * std::sin((u - s) * TWO_PI / p) * 0.5f + 1.0f;
}

float InBack(float t, float s) {
    // Dips below 0 first: with s = 1.70158, t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
    // -0.088.
    return t * t * ((s + 1.0f) * t - s);
}
float OutBack(float t, float s) {
    // Shifting t to end at 0 mirrors InBack, so t = 0.5 gives about 1.088, above the target.
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}
float InOutBack(float t, float s) {
    // The default 1.70158 becomes about 2.595, and t = 0.25 then dips to about -0.1.
    s *= 1.525f;
    t *= 2.0f;
    if (t < 1.0f)
        return 0.5f * (t * t * ((s + 1.0f) * t - s));
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

float FlashCurve(float t, Ease ease) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    // The whole part is the step and the rest is the position in it: t = 0.4 gives 1.2, so step 1
    // at 0.2, which falls back to 0.8 for Flash and 0.96 for InFlash.
    const float scaled = t * static_cast<float>(FLASH_COUNT);
    int step = static_cast<int>(scaled);
    if (step >= FLASH_COUNT)
        step = FLASH_COUNT - 1;
    float local = scaled - static_cast<float>(step);
    switch (ease) {
    case Ease::InFlash:
        local = local * local;
        break;
    case Ease::OutFlash:
        local = local * (2.0f - local);
        break;
    case Ease::InOutFlash:
        local = local < 0.5f ? 2.0f * local * local : 1.0f - 2.0f * (1.0f - local) * (1.0f - local);
        break;
    default:
        break;
    }
    // Even steps rise from start to end, odd steps fall back; FLASH_COUNT is odd so the last rises.
    return (step % 2 == 0) ? local : 1.0f - local;
}

// Indexed by the numeric code, so the order must match the Ease enum exactly.
constexpr std::string_view NAMES[EASE_CODE_COUNT] = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash"};

} // namespace

Ease EaseFromCode(int code) {
    // Checked before the cast, so the result is a named Ease: code 40 logs a warning and plays as
    // OutQuad.
    if (code < 0 || code >= EASE_CODE_COUNT) {
        Log::Warning("Unknown ease code " + std::to_string(code) + "; using " +
                     std::string(EaseName(DEFAULT_EASE)));
        return DEFAULT_EASE;
    }
    return static_cast<Ease>(code);
}

std::string_view EaseName(Ease ease) {
    const int code = static_cast<int>(ease);
    // An Ease cast from an out-of-range number gets "?" instead of reading past the table.
    return (code >= 0 && code < EASE_CODE_COUNT) ? NAMES[code] : std::string_view("?");
}

float EvaluateEase(Ease ease, float t, float overshoot) {
    // Times outside the range are held at the ends, and both ends come out exact whatever the
    // curve's own rounding.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    using te = tweeny::easing;
    switch (ease) {
    case Ease::Unset:
        // Recurses just once, because DEFAULT_EASE is not Unset; making it Unset would never
        // return.
        return EvaluateEase(DEFAULT_EASE, t, overshoot);
    case Ease::Linear:
        return t;
    case Ease::InSine:
        // For example, t = 0.5 gives 1 - cos(π/4), about 0.293.
        return 1.0f - std::cos(t * PI * 0.5f);
    case Ease::OutSine:
        return Run(te::sinusoidalOut, t);
    case Ease::InOutSine:
        return Run(te::sinusoidalInOut, t);
    case Ease::InQuad:
        return Run(te::quadraticIn, t);
    case Ease::OutQuad:
        return Run(te::quadraticOut, t);
    case Ease::InOutQuad:
        return Run(te::quadraticInOut, t);
    case Ease::InCubic:
        return Run(te::cubicIn, t);
    case Ease::OutCubic:
        return Run(te::cubicOut, t);
    case Ease::InOutCubic:
        return Run(te::cubicInOut, t);
    case Ease::InQuart:
        return Run(te::quarticIn, t);
    case Ease::OutQuart:
        return Run(te::quarticOut, t);
    case Ease::InOutQuart:
        return Run(te::quarticInOut, t);
    case Ease::InQuint:
        return Run(te::quinticIn, t);
    case Ease::OutQuint:
        return Run(te::quinticOut, t);
    case Ease::InOutQuint:
        return Run(te::quinticInOut, t);
    case Ease::InExpo:
        return InExpo(t);
    case Ease::OutExpo:
        return OutExpo(t);
    case Ease::InOutExpo:
        return InOutExpo(t);
    case Ease::InCirc:
        return Run(te::circularIn, t);
    case Ease::OutCirc:
        return Run(te::circularOut, t);
    case Ease::InOutCirc:
        return Run(te::circularInOut, t);
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return InOutElastic(t);
    case Ease::InBack:
        // The overshoot argument matters only to the three back curves, and to no other case.
        return InBack(t, overshoot);
    case Ease::OutBack:
        return OutBack(t, overshoot);
    case Ease::InOutBack:
        return InOutBack(t, overshoot);
    case Ease::InBounce:
        return Run(te::bounceIn, t);
    case Ease::OutBounce:
        return Run(te::bounceOut, t);
    case Ease::InOutBounce:
        return Run(te::bounceInOut, t);
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
        // The four flash codes share one function, which uses the ease to shape the ramp inside
        // each step.
        return FlashCurve(t, ease);
    }
    // Reached only by a value that names no Ease, which then plays as linear.
    return t;
}

} // namespace engine
