#pragma once
// What the tutorial asks of the screens above it: the main screen's finger and panels, the
// ground's forced gold tree, the camera's default position. The main screen, ground and camera
// install one at start-up; the default does nothing, so the model runs headless and in tests.
// Set(nullptr) goes back to the default. The tutorial never owns what is installed.

#include "meta/TutorialTargets.h"

class TutorialView {
public:
    virtual ~TutorialView() = default;

    // The finger moved to `point` (None: hide it). Its node is TutorialMgr::FingerTarget().
    virtual void OnFingerChange(FingerPoint /*point*/) {}
    // MainWindow.ShowBtn: the panels may now be revealed.
    virtual void ShowMainButtons() {}
    // GroundView.SpawnGoldTree(true) on the current factory's ground.
    virtual void SpawnGoldTree() {}
    // CameraCtrl.ResetDefaultPos(true).
    virtual void ResetCameraDefaultPos() {}

    static TutorialView& Current();
    static void Set(TutorialView* view);
};
