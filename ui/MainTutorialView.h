#pragma once
// The tutorial's view on the main screen: the finger follows the node the tutorial points at (a
// window's control, the screen's centre, or a scene node through the camera) and the panels are
// revealed when the tutorial says so.

#include "meta/TutorialView.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}

class MainTutorialView : public TutorialView {
public:
    // The scene node of a scene target ("Platform" / "FloorView" with its floor); the factory
    // scene installs it. Without it scene targets hide the finger.
    using SceneResolver =
        std::function<engine::Node*(const std::string& owner, int floor, const std::string& path)>;
    static inline SceneResolver sceneResolver;

    static MainTutorialView& Shared();

    void OnFingerChange(FingerPoint point) override;
    void ShowMainButtons() override;
    // Every frame of the main screen: windows move while they open.
    void Update();

private:
    FingerPoint m_point = FingerPoint::None;
};
