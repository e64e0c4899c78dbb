#pragma once
// The first-launch tutorial: four guided actions with a pointing finger (upgrade the platform in
// the control room, upgrade the first machine, unlock the second machine, drive the platform to a
// gold tree) while some features are held back. It runs only during the very first launch: a
// launch that ends before it is finished skips it for good.
//
// What moves each step on:
//   Welcome           the camera starts up (OnCameraStart)
//   UpgradePlatform   the control-room window opens (finger on its first upgrade button, closing
//                     held) → PlatformUpgrade on the bus (finger on close, closing allowed) → the
//                     window closes (finger on floor 1, next step)
//   UpgradeMachine    a machine window opens (finger on its upgrade button, closing held) →
//                     FloorUpgrade while it is open (finger on close) → it closes (finger hidden,
//                     panels revealed, next step). The new-floor window shows the finger on OK.
//   UnlockSecondFloor a machine window closes while floor 2 of the current factory is built
//                     (can be the same close as the step before)
//   CtrlPlatform      one second in, a gold tree is forced; its ArrowTo puts the finger at the
//                     screen's centre; the first CtrlDragPlatform finishes the tutorial
// The windows report their openings and closings; upgrades and drags arrive on the bus.
//
// Saved: "TutorialID" (1 running, 2 or more finished) and "GameCount" (launches). The step itself
// is not saved: a launch with the tutorial running always starts at Welcome.

#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"
#include "meta/TutorialTargets.h"

#include <optional>

enum class TutorialType { Null = 0, BaseTutorial = 1 };

enum class BaseTutorialState {
    None = 0,
    Welcome = 1,
    UpgradePlatform = 2,
    UpgradeMachine = 3,
    UnlockSecondFloor = 4,
    CtrlPlatform = 5,
};

// What the base tutorial holds back while it runs; ask IsFeatureLocked.
enum class TutorialFeature {
    MainPanels,     // the main screen's top and bottom panels: before UnlockSecondFloor
    HoldToDrive,    // holding a touch to steer the platform: before UnlockSecondFloor
    CameraZoom,     // pinch zoom: before UnlockSecondFloor
    CameraGlide,    // the camera rig's glide to its target: until UpgradeMachine is done
    SceneTaps,      // tapping machines and the platform: in CtrlPlatform
    FreeUpgradeAd,  // the machine window's free-upgrade ad button: until UpgradeMachine is done
    TimedGoldTrees, // gold trees on their timer (the forced one still comes): the whole tutorial
};

// The windows whose opening and closing move the tutorial.
enum class TutorialWindow { CtrlRoomUpgrade, MachineUpgrade, NewFloor };

class TutorialMgr : public Singleton<TutorialMgr> {
public:
    static constexpr const char* TUTORIAL_ID_KEY = "TutorialID";
    static constexpr const char* GAME_COUNT_KEY = "GameCount";
    // Seconds between entering CtrlPlatform and the forced gold tree.
    static constexpr float GOLD_TREE_DELAY = 1.0f;

    // Counts the launch; a second launch with the tutorial unfinished skips it for good.
    void Init();
    void InitMsg();
    void Clear();
    void ClearMsg();

    int TutorialID() const { return m_tutorialID; }
    // Also sets CurTutorial, stores the value and sends TutorialChange.
    void SetTutorialID(int value);
    int GameCount() const { return m_gameCount; }
    void SetGameCount(int value);

    // Process-wide, not saved.
    static inline TutorialType CurTutorial = TutorialType::Null;
    static inline BaseTutorialState baseTutorialState = BaseTutorialState::Welcome;

    static bool InBaseTutorial() { return CurTutorial == TutorialType::BaseTutorial; }
    // The base tutorial runs and stands at `state`.
    static bool InBaseState(BaseTutorialState state) {
        return InBaseTutorial() && baseTutorialState == state;
    }

    // Only from the current step: advances one step; past CtrlPlatform the tutorial is finished.
    void NextBaseTutorial(BaseTutorialState state);
    void NextTutorial(int curType);
    void CheckTutorial();
    void CheckState();
    void StartBattle() { CheckTutorial(); }

    // ---- what the screens ask ----
    static bool IsFeatureLocked(TutorialFeature feature);
    // Where the finger points now (None: hidden), and that point's node from the data.
    FingerPoint CurrentFinger() const { return m_finger; }
    const TutorialTarget* FingerTarget() const { return FingerTargetOf(m_finger); }
    const TutorialTarget* FingerTargetOf(FingerPoint point) const;
    // The finger node itself (the main screen's "Root/Finger").
    const TutorialTarget* FingerNode() const;
    // False while the tutorial waits for the action the window was opened for.
    bool CanCloseWindow(TutorialWindow window) const;

    // ---- what the screens report ----
    // The camera controller started (Welcome → UpgradePlatform).
    void OnCameraStart();
    void OnWindowOpened(TutorialWindow window);
    // After the window has closed.
    void OnWindowClosed(TutorialWindow window);

    // Bus handlers.
    void OnGoldChange(MsgArgs args);
    void OnPlatformUpgrade(MsgArgs args);
    void OnFloorUpgrade(MsgArgs args);
    void OnCtrlDragPlatform(MsgArgs args);
    void OnArrowTo(MsgArgs args);

private:
    friend class Singleton<TutorialMgr>;
    TutorialMgr() = default;

    void SetFinger(FingerPoint point);
    const TutorialTargets& Targets() const;

    int m_tutorialID = 1;
    int m_gameCount = 0;
    Subscriptions m_subscriptions;
    FingerPoint m_finger = FingerPoint::None;
    // The window the current step opened and whether it still holds it open.
    bool m_windowOpen[3] = {false, false, false};
    bool m_holdClose[3] = {false, false, false};
    // Read on first use: only the screens ask for targets.
    mutable std::optional<TutorialTargets> m_targets;
};
