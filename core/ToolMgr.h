#pragma once
// Helpers shared by the whole game: the big-number text every amount on screen goes through, the
// minute:second timer text, random picks on the one seeded engine, interpolation and screen maths.

#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
}

class ToolMgr : public Singleton<ToolMgr> {
public:
    static inline const glm::vec2 windowScale{750.0f, 1334.0f};
    // The UI height at the reference width for this screen.
    static float curWindowScaleY();

    // --- text ---
    // Amounts below 10^unitCount as whole numbers ("#0", or "#0.0" with getFloat); above, divided by
    // 1000 until below, truncated to two decimals, with the unit suffix.
    static std::string ACNum(double num, bool getFloat = false, int unitCount = 3);
    static std::string ACNumToRound(double num, int unitCount = 3);
    static std::string GetUnit(int Units);
    static std::string GetNumToUnit(double num);
    static std::string GetTimeDesc(float _second, bool containZero);

    // --- random (upper bounds excluded unless stated) ---
    static int Range(int min, int max);
    static int RangeWithMax(int min, int max); // both bounds included
    static bool RangeTrueOrFalse();
    static int RandomRange(const std::vector<int>& list);
    template <class T> static std::optional<T> RandomObject(const std::vector<T>& list);
    template <class T> static std::optional<T> RandomAndRemove(std::vector<T>& list);
    template <class T>
    static std::optional<T> RandomWithWeight(const std::vector<T>& list, const std::vector<int>& weightList);

    // --- math ---
    static int Lerp(int a, int b, float t);
    static int64_t Lerp(int64_t a, int64_t b, float t);
    static glm::vec3 GetPoint(const glm::vec3& start, const glm::vec3& mid, const glm::vec3& end, float t);
    static std::vector<glm::vec3> Bezier(const glm::vec3& start, const glm::vec3& mid, const glm::vec3& end,
                                         float vertexCount);
    static std::vector<glm::vec3> GetCirclePoint(const glm::vec3& center, float r, int count);
    static glm::vec3 GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle, bool yAxis);
    static float SignedAngleBetween(const glm::vec3& a, const glm::vec3& b, const glm::vec3& n);
    static glm::vec2 ScreenToUI(const glm::vec2& screenPos);
    static glm::vec3 WorldPosToUI(const glm::vec3& pos, const engine::Camera& camera);
    // "#RRGGBB" or "#RRGGBBAA"; anything else logs "Hex ..." and gives white.
    static glm::vec4 HexToColor(const std::string& hex);
    static std::string ColorToHex(const glm::vec4& color);

    // --- timing ---
    // Calls back after delayTime seconds of game time; not tied to the caller's life, no cancel.
    static void DelayCallBack(std::function<void()> callBack, float delayTime);

private:
    static bool NotEmpty(size_t count);
};

template <class T> std::optional<T> ToolMgr::RandomObject(const std::vector<T>& list) {
    if (!NotEmpty(list.size()))
        return std::nullopt;
    return list[static_cast<size_t>(Range(0, static_cast<int>(list.size())))];
}

template <class T> std::optional<T> ToolMgr::RandomAndRemove(std::vector<T>& list) {
    if (!NotEmpty(list.size()))
        return std::nullopt;
    const auto index = static_cast<size_t>(Range(0, static_cast<int>(list.size())));
    T picked = list[index];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return picked;
}

template <class T>
std::optional<T> ToolMgr::RandomWithWeight(const std::vector<T>& list, const std::vector<int>& weightList) {
    if (!NotEmpty(list.size()))
        return std::nullopt;
    if (list.size() == 1)
        return list[0];
    if (list.size() == weightList.size()) {
        int64_t sum = 0;
        for (int w : weightList)
            sum += w;
        if (sum > 0) {
            const int64_t r =
                static_cast<int64_t>(engine::Random::Shared().NextDouble() * static_cast<double>(sum));
            int64_t running = 0;
            for (size_t i = 0; i < list.size(); ++i) {
                running += weightList[i];
                if (running > r)
                    return list[i];
            }
        }
    }
    engine::Log::Error("list and weight count is unique");
    return list[0];
}
