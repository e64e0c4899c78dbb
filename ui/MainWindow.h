#pragma once
// The heads-up display over the factory: the top and bottom panels, the flying bonus, the
// joystick, the gold-tree arrow and the tutorial finger. It also turns raw touches into the
// control messages the camera and the platform react to: a drag moves the camera, a still hold of
// half a second switches to steering the platform with the joystick.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "meta/TutorialView.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/BottomPanelProxy.h"
#include "ui/FlyRewardProxy.h"
#include "ui/JoystickProxy.h"
#include "ui/PortalBtnProxy.h"
#include "ui/TopPanelProxy.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {
class Node;
class Text;
class Image;
class CanvasGroup;
} // namespace engine

class MainWindow : public BaseWindowWrapper<MainWindow>, public TutorialView {
public:
    static constexpr float DRAG_DISTANCE = 20.0f; // pixels before a touch counts as a drag

    std::unique_ptr<JoystickProxy> joystick;
    bool isShowBtn = false;
    std::unique_ptr<TopPanelProxy> topPanelProxy;
    std::unique_ptr<FlyRewardProxy> flyRewardProxy;
    std::unique_ptr<BottomPanelProxy> bottomPanelProxy;
    std::unique_ptr<PortalBtnProxy> portalBtnProxy;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Node* TargetTransform = nullptr;
    engine::Node* platformTr = nullptr;
    glm::vec2 EllipticalRadius{0.0f};
    engine::Node* arrowUI = nullptr;
    engine::Node* Arrow = nullptr;
    engine::Text* MeterText = nullptr;
    engine::Image* imgFill = nullptr;
    engine::Node* finger = nullptr;
    engine::Node* fingerHint = nullptr; // the line under the finger ("Root/Finger/Hint")
    engine::Text* txtFingerHint = nullptr;

    float curTime = 0.0f;
    float splitTime = 0.5f;
    glm::vec2 firstInput{0.0f};
    glm::vec2 inputPos{0.0f};
    bool isCtrlPlatform = false;
    bool touching = false;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnUpdate() override;

    void ShowBtn();
    void ShowFinger(bool show);
    // Writes the pointed step's hint under the finger (hidden without one), kept on the screen.
    void ShowFingerHint(const TutorialTarget* target);
    // Points the finger at a UI node (or, with isUI false, at a scene node through the camera).
    void SetFinger(engine::Node* target, bool isUI);
    void OnArrowTo(MsgArgs args);
    void OnFloorUnlock(MsgArgs) { ShowBtn(); }
    // The touch step of one frame (public for tests).
    void HandleTouch(float deltaTime);
    void UpdateArrow();

    // What the tutorial asks of the main screen.
    void OnFingerChange(FingerPoint point) override;
    void ShowMainButtons() override;
    void ResetCameraDefaultPos() override;
    void SpawnGoldTree() override;

protected:
    void OnDestroy() override;

private:
    Subscriptions m_subscriptions;
    int m_shownMetres = -1;
    // The hint's place under the finger and its largest size, from the template; the room
    // around its text; how far it reaches past the fingertip on the side it leans away from.
    static constexpr float HINT_PADDING = 48.0f;
    static constexpr float HINT_OVERHANG = 40.0f;
    glm::vec3 m_hintHome{0.0f};
    glm::vec2 m_hintSize{0.0f};
    std::string m_shownHint;
    int m_shownLanguage = -1;
};
