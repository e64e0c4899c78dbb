/*
 * Drives the main screen from a per-frame update and a few messages. InitCtrl looks the controls
 * up once and registers the window as the tutorial's view; from then on OnUpdate retries the panel
 * reveal, updates the proxies, turns the pointer into control messages, moves the arrow and
 * re-places the finger. Scene work such as projecting a node or resetting the camera goes through
 * the callbacks in SceneHooks, which are tested before each call. Positions arrive in screen
 * pixels and are converted to canvas units before a node is moved.
 */
#include "ui/MainWindow.h"

#include "ui/UIRootTwoD.h"

#include "core/LanguageMgr.h"
#include "core/Send.h"
#include "core/Util.h"
#include "economy/FactoryMgr.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenQuery.h"
#include "engine/ui/Text.h"
#include "meta/TutorialMgr.h"
#include "ui/SceneHooks.h"
#include "ui/UIRootTwoD.h"
#include "ui/UiUtil.h"
#include "ui/WindowMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Input;
using engine::Node;

void MainWindow::InitCtrl() {
    Node* root = GetNode();
    joystick = std::make_unique<JoystickProxy>(ui::Child(root, "Root/Joystick"));
    topPanelProxy = std::make_unique<TopPanelProxy>(ui::Child(root, "Root/Top"));
    bottomPanelProxy = std::make_unique<BottomPanelProxy>(ui::Child(root, "Root/Bottom"));
    flyRewardProxy = std::make_unique<FlyRewardProxy>(ui::Child(root, "Root/FlyReward"));
    portalBtnProxy = std::make_unique<PortalBtnProxy>(ui::Child(root, "Root/Portal"));
    if (Node* center = ui::Child(root, "Root/Center"))
        canvasGroup = center->GetComponent<engine::CanvasGroup>();
    arrowUI = ui::Child(root, "Root/Center/Arrow");
    imgFill = arrowUI ? arrowUI->GetComponent<engine::Image>() : nullptr;
    Arrow = ui::Child(root, "Root/Center/Arrow/arrow");
    MeterText = ui::Control<engine::Text>(root, "Root/Center/Arrow/layout/Meter");
    // The finger and its hint must be looked up before the finger is moved to the tips canvas
    // below, because afterwards these paths no longer lead to them from this window's root.
    finger = ui::Child(root, "Root/Finger");
    fingerHint = ui::Child(root, "Root/Finger/Hint");
    txtFingerHint = ui::Control<engine::Text>(root, "Root/Finger/Hint/Text");
    if (fingerHint) {
        // The template's place and size are kept because ShowFingerHint moves and resizes the
        // plate and starts from these values again.
        m_hintHome = fingerHint->LocalPosition();
        if (auto* rect = fingerHint->GetComponent<engine::RectTransform>())
            m_hintSize = rect->Size();
    }
    // The finger points into windows that open over this one: it lives in the tips layer, above
    // every window and mask it may point into (its canvas units are the same).
    if (finger && UIRootTwoD::Instance && UIRootTwoD::Instance->tipCanvas)
        finger->SetParent(UIRootTwoD::Instance->tipCanvas->GetNode(), false);
    ui::SetActive(ui::Child(root, "Root/Center"), false);
    ShowFinger(false);
    // Hidden until the first income reveals them.
    topPanelProxy->ShowBtn(false);
    bottomPanelProxy->ShowBtn(false);
    TutorialView::Set(this);
    // The tutorial may have pointed before this screen existed.
    OnFingerChange(TutorialMgr::Instance().CurrentFinger());
}

void MainWindow::OnDestroy() {
    // Unregisters only if this window is still the current view, so a view registered after it is
    // not cleared by its late destruction.
    if (&TutorialView::Current() == this)
        TutorialView::Set(nullptr);
    BaseWindowWrapper<MainWindow>::OnDestroy();
}

// Finds the step's target anew on each call, which OnUpdate makes every frame while a finger is
// wanted. Screen targets put the finger at its parent's origin, window targets are searched by
// path under the owner's open window, and scene targets are resolved by the sceneTarget hook. A
// target that cannot be found hides the finger, and ShowFingerHint then returns at once.
void MainWindow::OnFingerChange(FingerPoint point) {
    const TutorialTarget* target =
        point == FingerPoint::None ? nullptr : TutorialMgr::Instance().FingerTarget();
    if (!target) {
        ShowFinger(false);
        return;
    }
    if (target->space == TutorialTarget::Space::Screen) {
        if (finger)
            finger->SetLocalPosition({0.0f, 0.0f, 0.0f});
        ShowFinger(true);
    } else if (target->space == TutorialTarget::Space::Window) {
        Node* root = WindowMgr::Instance().FindOpenWindowRoot(target->owner);
        // An empty path means the window's root itself.
        Node* node = root ? (target->path.empty() ? root : root->Find(target->path)) : nullptr;
        if (node)
            SetFinger(node, true);
        else
            ShowFinger(false);
    } else {
        Node* node = nullptr;
        if (auto& sceneTarget = SceneHooks::Shared().sceneTarget)
            node = sceneTarget(target->owner, target->floor, target->path);
        if (node)
            SetFinger(node, false);
        else
            ShowFinger(false);
    }
    ShowFingerHint(target);
}

void MainWindow::ShowFingerHint(const TutorialTarget* target) {
    if (!fingerHint || !finger || !finger->ActiveSelf())
        return;
    const bool show = target && !target->hint.empty() && txtFingerHint;
    ui::SetActive(fingerHint, show);
    if (!show)
        return;
    auto* rect = fingerHint->GetComponent<engine::RectTransform>();
    // The text is laid out again only when the step or the language changes.
    const int language = LanguageMgr::Instance().CurLang();
    if (target->hint != m_shownHint || language != m_shownLanguage) {
        m_shownHint = target->hint;
        m_shownLanguage = language;
        Util::SetText(txtFingerHint, target->hint);
        // The plate hugs its text, up to the template's width.
        if (rect && m_hintSize.x > 0.0f) {
            // The template size is restored before measuring, so a plate narrowed for an earlier
            // hint does not carry over. With a template width of 400, a text of 200 gives a plate
            // of 248, while a text of 380 would need 428 and is held at 400.
            rect->SetSize(m_hintSize);
            const float text = txtFingerHint->Layout().extent.x;
            rect->SetSize({std::min(m_hintSize.x, text + HINT_PADDING), m_hintSize.y});
        }
    }
    // Under the finger, reaching from its tip towards the nearer side of the screen, so the
    // middle, where the platform and its panels stand, stays clear; pulled in from the edges.
    engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    // This runs every frame and the shifts below are added to the current position, so without a
    // return to the home position the plate would drift further each time.
    fingerHint->SetLocalPosition(m_hintHome);
    if (!canvas || canvas->ScaleFactor() <= 0.0f)
        return;
    const float width = static_cast<float>(engine::Screen::Width());
    if (target->space != TutorialTarget::Space::Screen) {
        // A plate 248 wide gives 124 - 40 = 84: it moves 84 units towards the nearer side, leaving
        // 40 units reaching past the finger on the other side.
        const float half = rect->Size().x * 0.5f - HINT_OVERHANG;
        const bool leftHalf = rect->ScreenCenter().x < width * 0.5f;
        fingerHint->SetLocalPosition(m_hintHome + glm::vec3(leftHalf ? -half : half, 0.0f, 0.0f));
    }
    // The corners are read after the sideways move, so the correction applies to the final place.
    // They are in pixels, hence the division by the scale factor: a left edge at -12 needs 20
    // pixels, which is 10 units at a scale of 2. The left edge is tested first, so it wins when
    // the plate is too wide for both margins.
    const auto corners = rect->ScreenCorners();
    const float margin = 8.0f;
    glm::vec2 shift{0.0f};
    if (corners[0].x < margin)
        shift.x = margin - corners[0].x;
    else if (corners[2].x > width - margin)
        shift.x = width - margin - corners[2].x;
    if (corners[0].y < margin)
        shift.y = margin - corners[0].y;
    if (shift != glm::vec2(0.0f))
        fingerHint->SetLocalPosition(fingerHint->LocalPosition() +
                                     glm::vec3(shift / canvas->ScaleFactor(), 0.0f));
}

void MainWindow::ShowMainButtons() {
    ShowBtn();
}

void MainWindow::ResetCameraDefaultPos() {
    if (auto& reset = SceneHooks::Shared().resetDefaultPos)
        reset(true);
}

void MainWindow::SpawnGoldTree() {
    if (auto& spawn = SceneHooks::Shared().spawnGoldTree)
        spawn(true);
}

void MainWindow::OnPreOpen() {
    // The panels may already be due when the window opens, for instance when income exists from
    // the start.
    ShowBtn();
    // The two marker nodes set the ellipse on which UpdateArrow keeps the arrow: a marker at x =
    // 400 gives a radius of 200. A missing marker leaves its radius at zero, and UpdateArrow then
    // does not place the arrow.
    if (Node* right = ui::Child(GetNode(), "Root/Center/right"))
        EllipticalRadius.x = right->LocalPosition().x * 0.5f;
    if (Node* up = ui::Child(GetNode(), "Root/Center/up"))
        EllipticalRadius.y = up->LocalPosition().y * 0.5f;
}

void MainWindow::OnOpen() {
    topPanelProxy->OnOpen();
    bottomPanelProxy->OnOpen();
    flyRewardProxy->OnOpen();
    portalBtnProxy->OnOpen();
}

void MainWindow::OnClose() {
    topPanelProxy->OnClose();
    bottomPanelProxy->OnClose();
    flyRewardProxy->OnClose();
    portalBtnProxy->OnClose();
    BaseWindow::OnClose();
}

void MainWindow::InitMsg() {
    m_subscriptions.Add<&MainWindow::OnArrowTo>(SendType::ArrowTo, this);
    m_subscriptions.Add<&MainWindow::OnFloorUnlock>(SendType::FloorUnlock, this);
}

void MainWindow::ClearMsg() {
    m_subscriptions.Clear();
}

// Works as a latch: once the panels are revealed, later calls return at once, so the callers may
// repeat it freely. While there is no income or the tutorial holds the panels back, the flag stays
// false and the next call checks again.
void MainWindow::ShowBtn() {
    if (isShowBtn)
        return;
    isShowBtn = FactoryMgr::Instance().HasIncome();
    // The tutorial reveals the panels itself once the second machine is its goal.
    if (isShowBtn && TutorialMgr::IsFeatureLocked(TutorialFeature::MainPanels))
        isShowBtn = false;
    if (!isShowBtn)
        return;
    topPanelProxy->ShowBtn(true);
    bottomPanelProxy->ShowBtn(true);
}

void MainWindow::ShowFinger(bool show) {
    ui::SetActive(finger, show);
}

void MainWindow::SetFinger(Node* target, bool isUI) {
    if (!finger || !target)
        return;
    // The canvas is taken from the finger itself, not from the target, because the finger may live
    // in the tips layer and its position has to be in that canvas's units.
    auto* fingerRect = finger->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = fingerRect ? fingerRect->GetCanvas() : nullptr;
    if (!canvas)
        return;
    glm::vec2 screen{0.0f};
    // Both branches produce a point in screen pixels: a UI node gives the centre of its rectangle,
    // a scene node is projected by the hook.
    if (isUI) {
        auto* rect = target->GetComponent<engine::RectTransform>();
        if (!rect)
            return;
        screen = rect->ScreenCenter();
    } else {
        auto& toScreen = SceneHooks::Shared().worldToScreen;
        if (!toScreen || !toScreen(target, screen.x, screen.y))
            return;
    }
    finger->SetLocalPosition({canvas->ScreenToCanvas(screen), 0.0f});
    ShowFinger(true);
}

void MainWindow::OnUpdate() {
    const float dt = engine::Time::DeltaTime();
    // The first income can arrive a frame after the unlock that announced it.
    if (!isShowBtn)
        ShowBtn();
    flyRewardProxy->Update();
    topPanelProxy->Update(dt);
    HandleTouch(dt);
    UpdateArrow();
    // The finger follows its target as the camera, the platform or a window moves.
    if (TutorialMgr::Instance().CurrentFinger() != FingerPoint::None)
        OnFingerChange(TutorialMgr::Instance().CurrentFinger());
}

// A touch runs from a press outside the UI to its release. Until it is decided, moving past
// DRAG_DISTANCE makes it a camera drag and staying still for splitTime makes it steering;
// isCtrlPlatform records the second outcome and lasts until the touch ends.
void MainWindow::HandleTouch(float deltaTime) {
    // Any window over the HUD and the currency bar suspends the controls.
    if (WindowMgr::Instance().openList.size() > 2) {
        // A window that opens in the middle of a touch ends it here, so that the platform does not
        // go on being steered and the joystick does not stay visible underneath.
        if (touching) {
            touching = false;
            if (isCtrlPlatform) {
                isCtrlPlatform = false;
                Send::SendMsg(SendType::CtrlPlatform, {false});
            }
            joystick->Show(false);
        }
        return;
    }
    // A press that begins over a control never sets touching, so sliding off that control later
    // does not start a drag.
    if (Input::PointerWentDown() && !engine::EventSystem::IsPointerOverUi()) {
        touching = true;
        curTime = 0.0f;
        firstInput = inputPos = Input::PointerPosition();
        Send::SendMsg(SendType::CtrlDown, {firstInput});
    }
    if (!touching)
        return;
    if (Input::PointerHeld() || !Input::PointerWentUp()) {
        inputPos = Input::PointerPosition();
        // The distance is measured from the first contact, not from the previous frame, so a slow
        // movement also adds up to a drag. While steering, the same 20 pixels act as a dead zone
        // in which no direction is sent.
        if (glm::length(inputPos - firstInput) > DRAG_DISTANCE) {
            if (isCtrlPlatform) {
                const glm::vec2 direction = joystick->GetCenterDir(inputPos);
                if (direction != glm::vec2(0.0f))
                    Send::SendMsg(SendType::CtrlDragPlatform, {direction.x});
            } else {
                // A drag past the threshold stays a camera drag for the rest of the touch.
                curTime = -1e9f;
                Send::SendMsg(SendType::CtrlDrag, {inputPos});
            }
        } else if (!isCtrlPlatform) {
            curTime += deltaTime;
            if (curTime >= splitTime) {
                // The reset also makes a locked hold wait another full splitTime before the lock
                // is checked again.
                curTime = 0.0f;
                // Early in the tutorial a still hold does not steer yet.
                if (TutorialMgr::IsFeatureLocked(TutorialFeature::HoldToDrive))
                    return;
                isCtrlPlatform = true;
                Send::SendMsg(SendType::CtrlPlatform, {true});
                joystick->CtrlDown(inputPos);
                joystick->Show(true);
                if (auto& reset = SceneHooks::Shared().resetDefaultPos)
                    reset(true);
            }
        }
    }
    if (Input::PointerWentUp()) {
        touching = false;
        Send::SendMsg(SendType::CtrlUp, {inputPos});
        if (isCtrlPlatform) {
            isCtrlPlatform = false;
            Send::SendMsg(SendType::CtrlPlatform, {false});
        }
        joystick->Show(false);
    }
}

void MainWindow::OnArrowTo(MsgArgs args) {
    Node* center = ui::Child(GetNode(), "Root/Center");
    // A message without arguments switches the arrow off. Otherwise the first argument is the
    // target node and the second the platform node.
    if (args.empty()) {
        TargetTransform = nullptr;
        ui::SetActive(center, false);
        return;
    }
    TargetTransform = nullptr;
    // The argument carries an untyped pointer, so its recorded type is compared with Node before
    // the cast. Anything else leaves the pointer null, and UpdateArrow does nothing unless both
    // nodes are set.
    if (const auto* object = std::get_if<MsgObject>(&args[0].Raw()); object && *object->type == typeid(Node))
        TargetTransform = static_cast<Node*>(object->pointer);
    platformTr = nullptr;
    if (args.size() > 1)
        if (const auto* object = std::get_if<MsgObject>(&args[1].Raw());
            object && *object->type == typeid(Node))
            platformTr = static_cast<Node*>(object->pointer);
    ui::SetActive(center, TargetTransform != nullptr);
    ui::SetActive(Arrow, true);
    if (canvasGroup)
        canvasGroup->SetAlpha(1.0f);
}

void MainWindow::UpdateArrow() {
    if (!TargetTransform || !platformTr || !arrowUI)
        return;
    const glm::vec3 toTarget = TargetTransform->Position() - platformTr->Position();
    const float distance = glm::length(toTarget);
    // The dot product is the cosine of the angle between the platform's heading and the target: 1
    // straight ahead, 0.5 at 60 degrees, zero or less beside or behind. At zero distance there is
    // no direction to normalise, so the division is skipped.
    const float fill = distance > 0.0f ? glm::dot(toTarget / distance, platformTr->Forward()) : 0.0f;
    if (imgFill)
        imgFill->SetFillAmount(std::max(fill, 0.0f));
    // The target is dropped here, not just hidden, so turning back towards it does not revive the
    // arrow; that takes a new ArrowTo message.
    if (fill <= 0.0f) {
        TargetTransform = nullptr;
        ui::SetActive(ui::Child(GetNode(), "Root/Center"), false);
        return;
    }
    // Whole metres change rarely, so the text is rebuilt only then.
    const int metres = static_cast<int>(distance);
    if (MeterText && MeterText->GetNode()->ActiveSelf() && metres != m_shownMetres) {
        m_shownMetres = metres;
        ui::SetPlainText(MeterText, std::to_string(metres) + "m");
    }
    auto& toScreen = SceneHooks::Shared().worldToScreen;
    glm::vec2 s{0.0f};
    if (!toScreen || !toScreen(TargetTransform, s.x, s.y))
        return;
    auto* rect = arrowUI->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas)
        return;
    const glm::vec2 p = canvas->ScreenToCanvas(s);
    const float a = EllipticalRadius.x, b = EllipticalRadius.y;
    if (a <= 0.0f || b <= 0.0f)
        return;
    // Inside the ellipse the marker sits right on the target and needs no pointer.
    if ((p.x / a) * (p.x / a) + (p.y / b) * (p.y / b) <= 1.0f) {
        arrowUI->SetLocalPosition({p, 0.0f});
        ui::SetActive(Arrow, false);
        return;
    }
    // Outside, the marker goes where the line from the centre to the target crosses the ellipse.
    // With a = 200, b = 100 and p = (300, 200), denom is 50000, x is 120 and y is 80, and the
    // pointer turns to about 34 degrees.
    const float denom = std::sqrt((p.x * b) * (p.x * b) + (p.y * a) * (p.y * a));
    const float x = (p.x < 0.0f ? -1.0f : 1.0f) * a * b * std::abs(p.x) / denom;
    // Almost straight above or below, p.y / p.x would blow up, so the top or bottom of the ellipse
    // is used directly.
    const float y = std::abs(p.x) > 1e-4f ? p.y / p.x * x : (p.y < 0.0f ? -b : b);
    ui::SetActive(Arrow, true);
    if (Arrow)
        Arrow->SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(y, x))});
    arrowUI->SetLocalPosition({x, y, 0.0f});
}
