#pragma once
// The currency bar: cash and diamonds, the icons that fly to them when a reward is paid, and a
// close button lent to full-screen windows that have none of their own.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "ui/BaseWindowWrapper.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {
class Text;
class Node;
} // namespace engine

class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
public:
    static constexpr float FLY_RADIUS = 0.75f;
    static constexpr float FLY_SPEED = 900.0f; // UI units per second on the way to the counter

    engine::Text* txtCurrency = nullptr;
    engine::Text* txtDiamond = nullptr;
    engine::Node* imgCoin = nullptr;
    engine::Node* imgDiamond = nullptr;
    engine::Node* btnClose = nullptr;
    std::string closeWindowName;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    void Refresh();
    void OnGoldChange(MsgArgs args);
    void OnShowTopClose(MsgArgs args);
    void OnShowFlyCoin(MsgArgs args);
    // Flies `count` icons from a screen point (pixels) to the target node.
    void ShowFlyEffect(const glm::vec2& startScreen, engine::Node* target, int count,
                       const std::string& icon);
    // Icons in flight (for tests).
    int FlyingCount() const;

private:
    Subscriptions m_subscriptions;
    engine::Node* m_flyLayer = nullptr;
};
