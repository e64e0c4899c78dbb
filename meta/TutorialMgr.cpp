/*
 * Runs the first-launch tutorial as a state machine whose step lives in the static
 * baseTutorialState. Init settles from the save whether it runs at all. After that, window reports
 * and bus messages each check the current step, move the finger and, when the step is done, call
 * NextBaseTutorial. That call announces the new step and lets CheckState perform its entry
 * actions. m_windowOpen and m_holdClose tell the handlers whether a window was closed before its
 * action was done.
 */
#include "meta/TutorialMgr.h"

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "engine/core/Log.h"
#include "meta/TutorialView.h"
#include "save/LocalSave.h"

#include <limits>

namespace {

// The enumerator values index m_windowOpen and m_holdClose, so a fourth window needs longer
// arrays.
int Slot(TutorialWindow window) {
    return static_cast<int>(window);
}

// Relies on the steps having consecutive values. After CtrlPlatform (5) it gives 6, which has no
// enumerator; NextBaseTutorial ends the tutorial in the same call, and CheckTutorial then sets
// None.
BaseTutorialState After(BaseTutorialState state) {
    return static_cast<BaseTutorialState>(static_cast<int>(state) + 1);
}

// Floor 2 of the current factory has been built.
bool SecondFloorBuilt() {
    const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    // Floors are indexed from 0, so 1 is floor 2. A missing factory or floor counts as not built,
    // like level 0.
    const FloorInfo* second = factory ? factory->GetFloorInfoFromIndex(1) : nullptr;
    return second != nullptr && second->Level() > 0;
}

} // namespace

void TutorialMgr::Init() {
    // On a first launch the defaults are ID 1 and count 0; the count becomes 1 and the tutorial
    // runs. If that launch ends early, the next one reads ID 1 and count 1, raises the count to 2
    // and moves the ID to 2.
    int stored = LocalSave::GetInt(TUTORIAL_ID_KEY, 1);
    if (stored < 1) {
        // Ids count up from 1; anything lower is a damaged save, and replaying the tutorial to a
        // player with progress would be worse than skipping it.
        engine::Log::Error("TutorialMgr: stored TutorialID " + std::to_string(stored) +
                           " is below 1; taken as finished");
        stored = 2;
    }
    SetTutorialID(stored);
    int launches = LocalSave::GetInt(GAME_COUNT_KEY, 0);
    if (launches < 0) {
        engine::Log::Error("TutorialMgr: stored GameCount " + std::to_string(launches) +
                           " is negative; taken as 1");
        // Raised to 2 just below, so a damaged count is not mistaken for a first launch.
        launches = 1;
    }
    // Stays at the largest int, since adding one there would overflow.
    SetGameCount(launches < std::numeric_limits<int>::max() ? launches + 1 : launches);
    // Only the very first launch shows it; one that ended before the end does not come back.
    if (m_tutorialID == 1 && m_gameCount > 1)
        SetTutorialID(2);
    // The launch is on disk at once: a first launch that crashes or is killed mid-tutorial must
    // count like one that quit, not replay the tutorial.
    LocalSave::SaveAll();
    InitMsg();
}

void TutorialMgr::InitMsg() {
    m_subscriptions.Add<&TutorialMgr::OnGoldChange>(SendType::GoldChange, this);
    m_subscriptions.Add<&TutorialMgr::OnPlatformUpgrade>(SendType::PlatformUpgrade, this);
    m_subscriptions.Add<&TutorialMgr::OnFloorUpgrade>(SendType::FloorUpgrade, this);
    m_subscriptions.Add<&TutorialMgr::OnCtrlDragPlatform>(SendType::CtrlDragPlatform, this);
    m_subscriptions.Add<&TutorialMgr::OnArrowTo>(SendType::ArrowTo, this);
}

void TutorialMgr::ClearMsg() {
    m_subscriptions.Clear();
}

void TutorialMgr::Clear() {
    ClearMsg();
}

void TutorialMgr::SetTutorialID(int value) {
    m_tutorialID = value;
    // The cast keeps the static CurTutorial in step with the saved ID. From 2 up the value has no
    // enumerator, and InBaseTutorial reads it as not running. Both are set before TutorialChange
    // is sent, so listeners see the new state.
    CurTutorial = static_cast<TutorialType>(value);
    LocalSave::SetInt(TUTORIAL_ID_KEY, value);
    Send::SendMsg(SendType::TutorialChange);
}

void TutorialMgr::SetGameCount(int value) {
    m_gameCount = value;
    LocalSave::SetInt(GAME_COUNT_KEY, value);
}

// ---- steps -------------------------------------------------------------------------------------

void TutorialMgr::NextBaseTutorial(BaseTutorialState state) {
    // A repeated or late report for a step already left does nothing.
    if (state != baseTutorialState)
        return;
    // Moved on before anything is sent, so listeners and CheckState work with the new step.
    baseTutorialState = After(state);
    Send::SendMsg(SendType::BaseTutorialStateChange);
    CheckState();
    // Tests the step just left, not the new one: leaving CtrlPlatform takes the ID from 1 to 2 and
    // so ends the tutorial.
    if (state == BaseTutorialState::CtrlPlatform) {
        NextTutorial(static_cast<int>(CurTutorial));
        TutorialView::Current().ResetCameraDefaultPos();
    }
}

void TutorialMgr::NextTutorial(int curType) {
    if (curType != m_tutorialID)
        return;
    SetTutorialID(curType + 1);
    CheckTutorial();
}

void TutorialMgr::CheckTutorial() {
    // With ID 1 this goes to UpgradePlatform from whatever step was reached, so a call midway
    // drops the progress made.
    if (m_tutorialID == 1) {
        baseTutorialState = BaseTutorialState::UpgradePlatform;
        Send::SendMsg(SendType::BaseTutorialStateChange);
        CheckState();
    } else {
        baseTutorialState = BaseTutorialState::None;
    }
}

void TutorialMgr::CheckState() {
    if (baseTutorialState == BaseTutorialState::UpgradePlatform) {
        SetFinger(FingerPoint::ControlRoom);
    } else if (baseTutorialState == BaseTutorialState::CtrlPlatform) {
        SetFinger(FingerPoint::None); // until the forced tree's arrow shows where to drive
        // The callback captures nothing and looks the view up when it fires, so it keeps no
        // pointer to this manager or to an older view.
        ToolMgr::DelayCallBack([] { TutorialView::Current().SpawnGoldTree(); }, GOLD_TREE_DELAY);
    }
    // Also reaches OnGoldChange here, but cannot loop: that handler acts only outside the base
    // tutorial, where CheckTutorial sets None and sends nothing.
    Send::SendMsg(SendType::GoldChange); // views refresh
}

// ---- queries -----------------------------------------------------------------------------------

bool TutorialMgr::IsFeatureLocked(TutorialFeature feature) {
    if (!InBaseTutorial())
        return false;
    // The comparisons depend on the order of the steps. At UpgradeMachine (3) both 3 < 4 and 3 <=
    // 3 hold, so the first five features are locked; at UnlockSecondFloor (4) both tests fail and
    // all five open together.
    const BaseTutorialState state = baseTutorialState;
    switch (feature) {
    case TutorialFeature::MainPanels:
    case TutorialFeature::HoldToDrive:
    case TutorialFeature::CameraZoom:
        return state < BaseTutorialState::UnlockSecondFloor;
    case TutorialFeature::CameraGlide:
    case TutorialFeature::FreeUpgradeAd:
        return state <= BaseTutorialState::UpgradeMachine;
    case TutorialFeature::SceneTaps:
        return state == BaseTutorialState::CtrlPlatform;
    case TutorialFeature::TimedGoldTrees:
        return true;
    }
    return false;
}

const TutorialTargets& TutorialMgr::Targets() const {
    // A failed load is kept as an empty set, so the file is not tried again. The set is not
    // replaced afterwards, which keeps the target pointers handed to the screens valid for the
    // manager's life.
    if (!m_targets)
        m_targets = TutorialTargets::Load();
    return *m_targets;
}

const TutorialTarget* TutorialMgr::FingerTargetOf(FingerPoint point) const {
    // None is answered first, so a hidden finger does not cause the file to be read.
    return point == FingerPoint::None ? nullptr : Targets().Find(point);
}

const TutorialTarget* TutorialMgr::FingerNode() const {
    const auto& finger = Targets().Finger();
    return finger ? &*finger : nullptr;
}

bool TutorialMgr::CanCloseWindow(TutorialWindow window) const {
    return !m_holdClose[Slot(window)];
}

void TutorialMgr::SetFinger(FingerPoint point) {
    // Stored before the view is told, so a view that asks CurrentFinger in reply gets the new
    // point.
    m_finger = point;
    TutorialView::Current().OnFingerChange(point);
}

// ---- reports from the screens ------------------------------------------------------------------

void TutorialMgr::OnCameraStart() {
    // The tutorial check matters here: baseTutorialState starts at Welcome even for a player who
    // has finished, and NextBaseTutorial compares only the step. Without it, that player would get
    // the finger at the control room.
    if (InBaseState(BaseTutorialState::Welcome))
        NextBaseTutorial(BaseTutorialState::Welcome);
}

void TutorialMgr::OnWindowOpened(TutorialWindow window) {
    const int slot = Slot(window);
    m_windowOpen[slot] = true;
    // A window is free to close unless it opens during its own step; a machine window opened in
    // UnlockSecondFloor, for instance, is not held.
    m_holdClose[slot] = false;
    switch (window) {
    case TutorialWindow::CtrlRoomUpgrade:
        if (InBaseState(BaseTutorialState::UpgradePlatform)) {
            m_holdClose[slot] = true;
            SetFinger(FingerPoint::CtrlRoomUpgradeButton);
        }
        break;
    case TutorialWindow::MachineUpgrade:
        if (InBaseState(BaseTutorialState::UpgradeMachine)) {
            m_holdClose[slot] = true;
            SetFinger(FingerPoint::MachineUpgradeButton);
        }
        break;
    case TutorialWindow::NewFloor:
        if (InBaseState(BaseTutorialState::UpgradeMachine))
            SetFinger(FingerPoint::NewFloorOkButton);
        break;
    }
}

void TutorialMgr::OnWindowClosed(TutorialWindow window) {
    const int slot = Slot(window);
    // Closed while held: the window let go before the step's action, so lead the player back to
    // where the step starts rather than skip the action.
    const bool closedEarly = m_holdClose[slot];
    m_windowOpen[slot] = false;
    m_holdClose[slot] = false;
    switch (window) {
    case TutorialWindow::CtrlRoomUpgrade:
        if (!InBaseState(BaseTutorialState::UpgradePlatform))
            break;
        if (closedEarly) {
            SetFinger(FingerPoint::ControlRoom);
            break;
        }
        // Set here because CheckState gives UpgradeMachine no finger of its own.
        SetFinger(FingerPoint::FirstFloor);
        NextBaseTutorial(BaseTutorialState::UpgradePlatform);
        break;
    case TutorialWindow::MachineUpgrade:
        if (InBaseState(BaseTutorialState::UpgradeMachine)) {
            if (closedEarly) {
                SetFinger(FingerPoint::FirstFloor);
                break;
            }
            SetFinger(FingerPoint::None);
            NextBaseTutorial(BaseTutorialState::UpgradeMachine);
            // Comes after the step has moved to UnlockSecondFloor, when IsFeatureLocked no longer
            // holds MainPanels back.
            TutorialView::Current().ShowMainButtons();
        }
        // A second test rather than an else, because the block above may just have entered this
        // step. If floor 2 is already built, one close goes from UpgradeMachine (3) through 4 to
        // CtrlPlatform (5); otherwise a later close of a machine window is checked again.
        if (InBaseState(BaseTutorialState::UnlockSecondFloor) && SecondFloorBuilt())
            NextBaseTutorial(BaseTutorialState::UnlockSecondFloor);
        break;
    case TutorialWindow::NewFloor:
        // Its OK button has gone; the finger returns to what the step still waits for.
        if (!InBaseState(BaseTutorialState::UpgradeMachine) || m_finger != FingerPoint::NewFloorOkButton)
            break;
        // The machine window may still be open. If it is held, its upgrade is still due; once
        // OnFloorUpgrade has released it, only closing remains. With no machine window open, the
        // player starts again from floor 1.
        if (m_windowOpen[Slot(TutorialWindow::MachineUpgrade)])
            SetFinger(m_holdClose[Slot(TutorialWindow::MachineUpgrade)] ? FingerPoint::MachineUpgradeButton
                                                                        : FingerPoint::MachineCloseButton);
        else
            SetFinger(FingerPoint::FirstFloor);
        break;
    }
}

// ---- bus ---------------------------------------------------------------------------------------

void TutorialMgr::OnGoldChange(MsgArgs) {
    // How a player who finished it leaves Welcome for None.
    if (!InBaseTutorial())
        CheckTutorial();
}

void TutorialMgr::OnPlatformUpgrade(MsgArgs) {
    const int slot = Slot(TutorialWindow::CtrlRoomUpgrade);
    // An upgrade made while the window is shut is ignored: there is no hold to release and no
    // close button to point at.
    if (!InBaseState(BaseTutorialState::UpgradePlatform) || !m_windowOpen[slot])
        return;
    m_holdClose[slot] = false;
    SetFinger(FingerPoint::CtrlRoomCloseButton);
}

void TutorialMgr::OnFloorUpgrade(MsgArgs) {
    const int slot = Slot(TutorialWindow::MachineUpgrade);
    if (!InBaseState(BaseTutorialState::UpgradeMachine) || !m_windowOpen[slot])
        return;
    // From here on, closing the window counts as completing the step instead of as closing early.
    m_holdClose[slot] = false;
    SetFinger(FingerPoint::MachineCloseButton);
}

void TutorialMgr::OnCtrlDragPlatform(MsgArgs) {
    // The main screen sends it only for a drag with a direction.
    if (!InBaseState(BaseTutorialState::CtrlPlatform))
        return;
    // Hidden first, since finishing the tutorial does not touch the finger.
    SetFinger(FingerPoint::None);
    NextBaseTutorial(BaseTutorialState::CtrlPlatform);
}

void TutorialMgr::OnArrowTo(MsgArgs args) {
    // With no arguments the arrow is cleared; the finger waits for a tree to point at.
    if (InBaseState(BaseTutorialState::CtrlPlatform) && !args.empty())
        SetFinger(FingerPoint::ScreenCentre);
}
