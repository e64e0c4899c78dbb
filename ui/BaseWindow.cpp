/*
 * Runs the opening and closing of a window as two mirrored sequences around the hasOpen flag.
 * DoOpen resets the node, calls the preparation hooks, activates it and animates; OnOpen follows
 * when the animation ends, or at once if there is none. DoClose clears the flag and the message
 * handlers first, then animates, and OnClose hides the node last. One tween handle, tweener,
 * serves both directions, so starting either sequence cancels the one in progress.
 */
#include "ui/BaseWindow.h"

#include "engine/assets/TemplateStore.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "ui/MaskItemView.h"
#include "ui/WindowMgr.h"

using engine::Log;
using engine::Node;
using engine::TweenHandle;
using engine::Tweens;

// The component is looked up until found and then cached. A template without one gets the member
// default, so callers can rely on a valid reference.
const WindowInfo& BaseWindow::windowInfo() {
    if (!m_windowInfo)
        m_windowInfo = GetNode()->GetComponent<WindowInfo>();
    return m_windowInfo ? *m_windowInfo : m_defaultInfo;
}

// Content is filled in and messages are subscribed while the node may still be inactive, so the
// first visible frame already has its data. A second call on an open window does nothing.
void BaseWindow::DoOpen() {
    if (hasOpen)
        return;
    hasOpen = true;
    ResetWindow();
    OnPreOpen();
    InitMsg();
    GetNode()->SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen)
        return;
    // Cleared before the hooks run, so a nested close request returns at once and OnUpdate stops
    // while the closing animation plays.
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (!needPlay) {
        // An opening animation may still be running; without this its completion would call OnOpen
        // on a closed window.
        tweener.Kill();
        OnClose();
        return;
    }
    PlayCloseAnim();
}

// Undoes what the last closing animation left behind, such as scale 0 or alpha 0. The opening
// animation may be of another type and would not restore those values itself.
void BaseWindow::ResetWindow() {
    Node* node = GetNode();
    node->SetLocalPosition(windowInfo().openPos);
    node->SetLocalScale(glm::vec3(1.0f));
    SetGroupAlpha(1.0f);
}

void BaseWindow::SetGroupAlpha(float alpha) {
    if (canvasGroup)
        canvasGroup->SetAlpha(alpha);
}

// Returns an empty handle when there is no canvas group; the callers then finish the step
// immediately instead of waiting for a tween.
TweenHandle BaseWindow::FadeGroup(float from, float to) {
    SetGroupAlpha(from);
    engine::CanvasGroup* group = canvasGroup;
    if (!group)
        return {};
    return Tweens::Float(from, to, windowInfo().animTime, [group](float a) { group->SetAlpha(a); })
        .SetLink(GetNode())
        .SetEase(DEFAULT_EASE)
        .SetRealTime();
}

void BaseWindow::PlayOpenAnim() {
    tweener.Kill();
    const WindowInfo& info = windowInfo();
    Node* node = GetNode();
    const float time = info.animTime;
    switch (info.openAnimType) {
    case OpenAnimType::None:
        OnOpen();
        return;
    case OpenAnimType::Position:
        node->SetLocalPosition(info.defaultPos);
        tweener = Tweens::LocalMove(node, info.openPos, time).SetEase(info.inEaseType).SetRealTime();
        break;
    case OpenAnimType::Scale:
        node->SetLocalScale(glm::vec3(0.0f));
        tweener = Tweens::Scale(node, 1.0f, time).SetEase(DEFAULT_EASE).SetRealTime();
        break;
    case OpenAnimType::Alpha:
        tweener = FadeGroup(0.0f, 1.0f);
        break;
    case OpenAnimType::ScaleAndAlpha:
        // The fade runs beside the scale with the same duration; only the scale tween is kept in
        // tweener and decides when OnOpen is called.
        FadeGroup(0.0f, 1.0f);
        node->SetLocalScale(glm::vec3(0.0f));
        tweener = Tweens::Scale(node, 1.0f, time).SetEase(DEFAULT_EASE).SetRealTime();
        break;
    case OpenAnimType::Custom:
        OnOpen();
        Log::Error("未实现");
        return;
    }
    // Reached with an empty handle when, for example, an Alpha window has no canvas group. OnOpen
    // must still run.
    if (!tweener) {
        OnOpen();
        return;
    }
    tweener.OnComplete([this] {
        // Reset before the hook: if OnOpen closes the window, the closing tween it stores in
        // tweener would be lost by a later reset.
        tweener.Reset();
        OnOpen();
    });
}

void BaseWindow::PlayCloseAnim() {
    tweener.Kill();
    const WindowInfo& info = windowInfo();
    Node* node = GetNode();
    const float time = info.animTime;
    switch (info.closeAnimType) {
    case OpenAnimType::None:
        OnClose();
        return;
    case OpenAnimType::Position:
        node->SetLocalPosition(info.openPos);
        tweener = Tweens::LocalMove(node, info.defaultPos, time).SetEase(info.outEaseType).SetRealTime();
        break;
    case OpenAnimType::Scale:
        tweener = Tweens::Scale(node, 0.0f, time).SetEase(DEFAULT_EASE).SetRealTime();
        break;
    case OpenAnimType::Alpha:
        // Starts from the current alpha, so a window closed halfway through its fade-in, say at
        // 0.4, fades from 0.4 to 0 without a jump.
        tweener = FadeGroup(canvasGroup ? canvasGroup->Alpha() : 1.0f, 0.0f);
        break;
    case OpenAnimType::ScaleAndAlpha:
        FadeGroup(canvasGroup ? canvasGroup->Alpha() : 1.0f, 0.0f);
        tweener = Tweens::Scale(node, 0.0f, time).SetEase(DEFAULT_EASE).SetRealTime();
        break;
    case OpenAnimType::Custom:
        OnClose();
        Log::Error("未实现");
        return;
    }
    if (!tweener) {
        OnClose();
        return;
    }
    tweener.OnComplete([this] {
        tweener.Reset();
        OnClose();
    });
}

void BaseWindow::AddMask() {
    if (!windowInfo().mask)
        return;
    // A mask is still held here when the window is reopened before its closing animation got as
    // far as OnClose.
    if (mask)
        mask->ClearData();
    mask = WindowMgr::Instance().GetMaskView(GetNode());
}

// Adds the click-catcher at most once per window, and only if its configuration asks for closing
// on an empty click.
void BaseWindow::AddClose() {
    if (!windowInfo().closeOnEmpty || emptyClose)
        return;
    Node* node = engine::TemplateStore::Shared().Instantiate(
        std::string(WindowMgr::UI_FOLDER) + "WindowClose", GetNode());
    if (!node)
        return;
    node->SetLayer(GetNode()->Layer());
    node->SetName("EmptyClose");
    node->SetSiblingIndex(0);
    emptyClose = node;
    if (auto* button = node->GetComponent<engine::Button>()) {
        button->OnClick().RemoveAllListeners();
        // Goes through the virtual CloseWindow, so a window that overrides it keeps its own
        // closing rules for this click too.
        button->OnClick().AddListener([this] { CloseWindow(); });
    }
}

// The end of every close. An override has to call this base version, or the mask stays and the
// node remains active.
void BaseWindow::OnClose() {
    if (mask) {
        mask->ClearData();
        mask = nullptr;
    }
    GetNode()->SetActive(false);
}

void BaseWindow::CloseWindow() {
    WindowMgr::Instance().CloseWindow(WindowName());
}

void BaseWindow::OnDestroy() {
    // Destroyed while open: its handlers must leave the bus with it.
    if (hasOpen)
        DoClose(false);
    // Also covers a window destroyed during its closing animation: hasOpen is already false then,
    // and the tween's callback captures this.
    tweener.Kill();
    WindowMgr::Instance().Forget(this);
}

// hasOpen is set at the start of DoOpen, so OnUpdate may run before OnOpen while the window is
// still animating in.
void BaseWindow::Update() {
    if (hasOpen)
        OnUpdate();
}
