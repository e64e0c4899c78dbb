/*
 * Stateless helpers that turn amounts, times and colours into text and back, draw random picks and
 * compute curves, rotations and screen positions. The amount formatters count their divisions by
 * 1000 and hand that count to GetUnit, which supplies the suffix. Integer picks end in the
 * engine's shared Random, whose upper bound is excluded. ScreenToUI and WorldPosToUI share a UI
 * space 750 units wide with its origin at the screen centre.
 */
#include "core/ToolMgr.h"

#include "config/RefUnits.h"
#include "core/CoDelegator.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "save/SaveFormat.h"

#include <climits>
#include <cmath>

namespace {

// More divisions than any finite double needs (1.8e308 / 1000^103 < 1000).
constexpr int MAX_DIVISIONS = 110;

// "#0.0": one decimal, halves away from zero.
std::string OneDecimal(double num) {
    const double rounded = std::round(num * 10.0) / 10.0;
    return engine::FormatFixed(rounded, 1);
}

// Guards the division loops: infinity never shrinks when divided, and NaN fails every comparison.
// The formatters show 0 instead.
bool CheckFinite(double num, const char* what) {
    if (std::isfinite(num))
        return true;
    engine::Log::Error(std::string(what) + ": amount is not a finite number");
    return false;
}

} // namespace

// Worked out on the first call and then kept, so the screen must have its final size by then. A
// 1080 by 1920 screen gives 750 / 1080 * 1920, about 1333.3.
float ToolMgr::curWindowScaleY() {
    static const float value = windowScale.x / static_cast<float>(engine::Screen::Width()) *
                               static_cast<float>(engine::Screen::Height());
    return value;
}

// With unitCount 3, 1234567 is divided twice to 1.234567 and shown as 1.23 with the second unit.
// With unitCount 6 it is divided once and shown as 1234.56 with the first. Negative amounts lie
// below the threshold and are never shortened.
std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount) {
    if (!CheckFinite(num, "ACNum"))
        num = 0.0;
    const double threshold = std::pow(10.0, unitCount);
    if (num < threshold)
        return getFloat ? OneDecimal(num) : SaveFormat::FormatWhole(num);
    int n = 0;
    do {
        num /= 1000.0;
        ++n;
    } while (num >= threshold && n < MAX_DIVISIONS);
    // Truncated to two decimals; the small allowance absorbs the rounding of up to a hundred
    // divisions, so 2.5e303 reads 2.50 and not 2.49.
    const double truncated = std::floor(num * 100.0 * (1.0 + 1e-12)) / 100.0;
    return engine::FormatFixed(truncated, 2) + GetUnit(n);
}

// Unlike ACNum, keeps no decimals after dividing. Below the threshold n stays 0, for which GetUnit
// returns an empty suffix.
std::string ToolMgr::ACNumToRound(double num, int unitCount) {
    if (!CheckFinite(num, "ACNumToRound"))
        num = 0.0;
    const double threshold = std::pow(10.0, unitCount);
    int n = 0;
    while (num >= threshold && n < MAX_DIVISIONS) {
        num /= 1000.0;
        ++n;
    }
    return SaveFormat::FormatWhole(num) + GetUnit(n);
}

// Units is a number of divisions by 1000, so 1 reads row 0. Zero, negative and too large counts
// give empty text.
std::string ToolMgr::GetUnit(int Units) {
    if (Units > 0 && static_cast<size_t>(Units) < RefUnits::cacheMap.Count())
        if (const RefUnits* row = RefUnits::GetRef(Units - 1))
            return row->Part;
    return {};
}

std::string ToolMgr::GetNumToUnit(double num) {
    // The negated comparison also catches NaN, and infinity must leave here because the loop below
    // has no division limit. Exactly 1000 gets no unit.
    if (!(num > 1000.0) || !std::isfinite(num))
        return {};
    int n = 0;
    do {
        num /= 1000.0;
        ++n;
    } while (num > 1000.0);
    return GetUnit(n);
}

// Fractions of a second are dropped and minutes are not carried into hours: 65.9 gives 01:05 and
// 3725 gives 62:05.
std::string ToolMgr::GetTimeDesc(float _second, bool containZero) {
    if (_second == 0.0f && !containZero)
        return "--:--";
    const int64_t t = static_cast<int64_t>(_second);
    const int64_t minutes = t / 60;
    const int64_t rest = t - 60 * minutes;
    std::string minuteText = std::to_string(minutes);
    if (t < 600)
        minuteText = "0" + minuteText;
    std::string secondText = std::to_string(rest);
    if (rest < 10)
        secondText = "0" + secondText;
    return minuteText + ":" + secondText;
}

// Called before an index is drawn, since an empty list has no valid one.
bool ToolMgr::NotEmpty(size_t count) {
    if (count > 0)
        return true;
    engine::Log::Error("getrandom list is null");
    return false;
}

int ToolMgr::Range(int min, int max) {
    return engine::Random::Shared().Range(min, max);
}

int ToolMgr::RangeWithMax(int min, int max) {
    // Draws from a range shifted down by one and adds the one back, so INT_MAX can come up: for
    // min 5 the draw is 4 to INT_MAX - 1.
    if (max == INT_MAX) // max + 1 would overflow
        return min >= max ? max : engine::Random::Shared().Range(min - 1, max) + 1;
    return engine::Random::Shared().Range(min, max + 1);
}

bool ToolMgr::RangeTrueOrFalse() {
    return engine::Random::Shared().Value() >= 0.5f;
}

// The first two entries are inclusive bounds and later ones are ignored. A single entry is
// returned without a draw, and an empty list gives 0.
int ToolMgr::RandomRange(const std::vector<int>& list) {
    if (!NotEmpty(list.size()))
        return 0;
    if (list.size() == 1)
        return list[0];
    return RangeWithMax(list[0], list[1]);
}

// The step is cut toward zero, so 0 to 10 at 0.55 gives 5. Values of t outside 0 to 1 give the
// nearer end.
int ToolMgr::Lerp(int a, int b, float t) {
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return a + static_cast<int>(static_cast<float>(b - a) * t);
}

int64_t ToolMgr::Lerp(int64_t a, int64_t b, float t) {
    if (t <= 0.0f)
        return a;
    // Returns b itself, as a float cannot hold every 64-bit difference exactly.
    if (t >= 1.0f)
        return b;
    return a + static_cast<int64_t>(static_cast<float>(b - a) * t);
}

// Quadratic Bezier: at t = 0.5 the weights are 0.25, 0.5 and 0.25, so the curve is pulled toward
// mid without reaching it.
glm::vec3 ToolMgr::GetPoint(const glm::vec3& start, const glm::vec3& mid, const glm::vec3& end, float t) {
    const float u = 1.0f - t;
    return u * u * start + 2.0f * u * t * mid + t * t * end;
}

std::vector<glm::vec3> ToolMgr::Bezier(const glm::vec3& start, const glm::vec3& mid, const glm::vec3& end,
                                       float vertexCount) {
    std::vector<glm::vec3> points;
    for (int k = 0; static_cast<float>(k) < vertexCount; ++k)
        points.push_back(GetPoint(start, mid, end, static_cast<float>(k) / vertexCount));
    // The samples stop short of t = 1, so the last is replaced by the exact end. A vertexCount of
    // 4 samples 0, 0.25, 0.5 and 0.75, and the fourth becomes end.
    if (!points.empty())
        points.back() = end;
    return points;
}

// Starts at +y and turns toward +x: a count of 4 gives top, right, bottom, left. A count of zero
// or less gives no points.
std::vector<glm::vec3> ToolMgr::GetCirclePoint(const glm::vec3& center, float r, int count) {
    std::vector<glm::vec3> points;
    for (int k = 0; k < count; ++k) {
        const float angle = glm::radians(static_cast<float>(k) * 360.0f / static_cast<float>(count));
        points.push_back({center.x + std::sin(angle) * r, center.y + std::cos(angle) * r, center.z});
    }
    return points;
}

// Turns +x toward +z with yAxis, otherwise +x toward +y. The coordinate along the rotation axis
// comes from centerPos, not from pos1.
glm::vec3 ToolMgr::GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle, bool yAxis) {
    const float c = std::cos(glm::radians(angle));
    const float s = std::sin(glm::radians(angle));
    const float dx = pos1.x - centerPos.x;
    if (yAxis) {
        const float dz = pos1.z - centerPos.z;
        return {centerPos.x + dx * c - dz * s, centerPos.y, centerPos.z + dx * s + dz * c};
    }
    const float dy = pos1.y - centerPos.y;
    return {centerPos.x + dx * c - dy * s, centerPos.y + dx * s + dy * c, centerPos.z};
}

float ToolMgr::SignedAngleBetween(const glm::vec3& a, const glm::vec3& b, const glm::vec3& n) {
    const float la = glm::length(a), lb = glm::length(b);
    float angle = 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN, hence the clamp.
    if (la > 0.0f && lb > 0.0f)
        angle = glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
    const float sign = glm::dot(n, glm::cross(a, b)) < 0.0f ? -1.0f : 1.0f;
    float signedAngle = angle * sign;
    // Moves the result into the range above 0 up to 360, so parallel or zero-length vectors give
    // 360, not 0.
    if (signedAngle <= 0.0f)
        signedAngle += 360.0f;
    return signedAngle;
}

// Both axes use the same factor, 750 / width, so shapes keep their proportions.
glm::vec2 ToolMgr::ScreenToUI(const glm::vec2& screenPos) {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    return {windowScale.x / width * screenPos.x - windowScale.x / 2.0f,
            curWindowScaleY() / height * screenPos.y - curWindowScaleY() / 2.0f};
}

glm::vec3 ToolMgr::WorldPosToUI(const glm::vec3& pos, const engine::Camera& camera) {
    const glm::vec3 screen = camera.WorldToScreenPoint(pos);
    const glm::vec2 ui = ScreenToUI({screen.x, screen.y});
    return {ui.x, ui.y, 0.0f};
}

glm::vec4 ToolMgr::HexToColor(const std::string& hex) {
    const size_t digits = hex.size() >= 1 ? hex.size() - 1 : 0;
    if (hex.empty() || hex[0] != '#' || (digits != 6 && digits != 8)) {
        engine::Log::Error("Hex " + hex + " is not a colour");
        return glm::vec4(1.0f);
    }
    // Alpha stays 1 when only six digits are given.
    glm::vec4 color(1.0f);
    for (size_t i = 0; i < digits / 2; ++i) {
        int64_t channel = 0;
        const std::string pair = hex.substr(1 + 2 * i, 2);
        char* end = nullptr;
        channel = std::strtol(pair.c_str(), &end, 16);
        // strtol stops at the first character it cannot use, so a pair such as "1G" ends early and
        // is refused.
        if (end != pair.c_str() + 2) {
            engine::Log::Error("Hex " + hex + " is not a colour");
            return glm::vec4(1.0f);
        }
        color[static_cast<glm::length_t>(i)] = static_cast<float>(channel) / 255.0f;
    }
    return color;
}

std::string ToolMgr::ColorToHex(const glm::vec4& color) {
    static const char* DIGITS = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 3; ++i) {
        const int v = static_cast<int>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
        text += DIGITS[v / 16];
        text += DIGITS[v % 16];
    }
    return text;
}

namespace {
// Parameters are taken by value so the suspended coroutine owns them. Whatever the callback
// captures by reference must outlive the delay.
engine::Routine CoDelayCallBack(std::function<void()> callBack, float delayTime) {
    co_await engine::WaitSeconds{delayTime};
    if (callBack)
        callBack();
}
} // namespace

void ToolMgr::DelayCallBack(std::function<void()> callBack, float delayTime) {
    CoDelegator::Coroutine(CoDelayCallBack(std::move(callBack), delayTime));
}
