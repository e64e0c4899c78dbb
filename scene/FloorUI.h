#pragma once
// The build button over a floor that can be built now ("Lock/lock" of a machine slot): its price,
// the overlay while the cash does not cover it, and a pulse while it does. World-anchored UI
// (engine/ui/WorldAnchor.h) on the button, so a tap reaches it through the UI event path.

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class Node;
class Text;
} // namespace engine
class FloorInfo;
class FloorView;

class FloorUI : public engine::Component {
public:
    static constexpr const char* NOT_MUCH_CASH = "Not much cash";
    static constexpr float PULSE_SCALE = 1.2f;
    static constexpr float PULSE_TIME = 0.5f;

    void SetData(FloorView* view);
    void ClearData();
    void Refresh();
    void OnUnlockClick();
    bool IsPulsing() const { return scaleTw.IsActive(); }

    engine::Text* txtCost = nullptr;
    engine::Node* lockTr = nullptr;
    engine::Button* btnUnlock = nullptr;
    engine::TweenHandle scaleTw;
    FloorView* floorView = nullptr;
    FloorInfo* floorInfo = nullptr;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override { scaleTw.Kill(); }
};
