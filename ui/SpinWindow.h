#pragma once
// The prize wheel: each spin is paid by a rewarded ad; the wheel turns three full turns in three
// seconds and stops with the drawn segment under the pointer, then the prize is granted.

#include "engine/tween/TweenHandle.h"
#include "ui/BaseWindowWrapper.h"

#include <memory>
#include <vector>

namespace engine {
class Node;
class Text;
class Image;
} // namespace engine
class SpinInfo;

class SpinView {
public:
    explicit SpinView(engine::Node* node);
    void SetData(SpinInfo* info, float angle);
    void Clear();

    engine::Node* ItemGO = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Text* txtCount = nullptr;
    SpinInfo* spinInfo = nullptr;
    float angle = 0.0f;
};

class SpinWindow : public BaseWindowWrapper<SpinWindow> {
public:
    static constexpr float SPIN_TIME = 3.0f;
    static constexpr float FULL_TURNS_DEGREES = 1080.0f;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnBack() override;
    void RefreshList();
    void OnSpinClick();
    // Turns the wheel to the segment of `info` and grants its prize when it stops.
    void StartSpin(SpinInfo* info);
    bool IsSpinning() const { return m_spinning; }
    // Where the wheel stops for a segment drawn at `targetAngle`, from a wheel at `currentZ`.
    static float EndAngle(float currentZ, float targetAngle) {
        return currentZ + (-targetAngle - currentZ + FULL_TURNS_DEGREES);
    }

    engine::TweenHandle tweener;
    engine::Node* spinParent = nullptr;
    std::vector<std::unique_ptr<SpinView>> viewList;

private:
    void OnSpinEnd(SpinInfo* info);
    bool m_spinning = false;
};
