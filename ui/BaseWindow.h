#pragma once
// The base of every window: the opening and closing sequences (animations, mask, close-catcher)
// and the life-cycle hooks the concrete windows fill in. A window is a component on the root node
// of its template ("Win_<Name>"); WindowMgr owns it by name and never destroys it.

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "ui/WindowInfo.h"

#include <string>

namespace engine {
class CanvasGroup;
class Node;
} // namespace engine
class MaskItemView;

class BaseWindow : public engine::Component {
public:
    static constexpr float DEFAULT_ANIM_TIME = 0.3f;
    static constexpr int DEFAULT_EASE = 6; // quadratic ease-out

    engine::Node* emptyClose = nullptr;
    MaskItemView* mask = nullptr;
    WindowInfo* m_windowInfo = nullptr;
    bool hasOpen = false;
    engine::TweenHandle tweener;
    engine::CanvasGroup* canvasGroup = nullptr;

    // The window's name: its class name, as WindowMgr knows it.
    virtual const std::string& WindowName() const = 0;

    // The configuration (a default one when the template carries none).
    const WindowInfo& windowInfo();

    void DoOpen();
    void DoClose(bool needPlay);
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void AddClose();

    // Life-cycle hooks, in slot order.
    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    virtual void OnClose();
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    virtual void CloseWindow();
    // The back key reached this window (the top one that takes it); closing by default, through
    // the window's own close rules where it has them.
    virtual void OnBack() { CloseWindow(); }

    // Runs every frame while open (the HUD's touch handling, timers); empty by default.
    virtual void OnUpdate() {}
    // Open a moment ago and still animating.
    bool IsAnimating() const { return tweener.IsActive(); }

    // Destroyed with its scene: the manager forgets it so a later boot loads it afresh.
    void OnDestroy() override;

protected:
    void Update() override;

private:
    void SetGroupAlpha(float alpha);
    engine::TweenHandle FadeGroup(float from, float to);
    WindowInfo m_defaultInfo;
};
