#pragma once
// Easing curves by their numeric codes. Templates and tables store the code, so the numbering is
// fixed and must never be reordered:
//
//   0 Unset (plays as the default, OutQuad)   1 Linear
//   2 InSine    3 OutSine    4 InOutSine       5 InQuad     6 OutQuad    7 InOutQuad
//   8 InCubic   9 OutCubic  10 InOutCubic     11 InQuart   12 OutQuart  13 InOutQuart
//  14 InQuint  15 OutQuint  16 InOutQuint     17 InExpo    18 OutExpo   19 InOutExpo
//  20 InCirc   21 OutCirc   22 InOutCirc      23 InElastic 24 OutElastic 25 InOutElastic
//  26 InBack   27 OutBack   28 InOutBack      29 InBounce  30 OutBounce 31 InOutBounce
//  32 Flash    33 InFlash   34 OutFlash       35 InOutFlash
//
// Back curves overshoot by 1.70158 unless told otherwise (InOutBack scales it by 1.525 as usual).
// Elastic curves use amplitude 1 and period 0.3 (0.45 for InOutElastic).
// Flash curves blink between start and end: the time is split into FLASH_COUNT equal steps that go
// start→end, end→start, … and finish at the end; Flash ramps each step linearly, InFlash with an
// in-quad, OutFlash with an out-quad and InOutFlash with an in-out-quad ramp.

#include <string_view>

namespace engine {

enum class Ease : int {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr int EASE_CODE_COUNT = 36;
inline constexpr float BACK_OVERSHOOT = 1.70158f;
inline constexpr int FLASH_COUNT = 3;
// What a tween plays when no ease is set (and what code 0 means).
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// A code from data; codes outside 0..35 log a warning and give the default ease.
Ease EaseFromCode(int code);
std::string_view EaseName(Ease ease);

// The eased fraction for t in [0, 1]: 0 at t = 0 and 1 at t = 1 for every curve; elastic and back
// curves leave [0, 1] in between.
float EvaluateEase(Ease ease, float t, float overshoot = BACK_OVERSHOOT);

} // namespace engine
