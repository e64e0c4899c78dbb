#pragma once
// The scene camera's resting pose: a rig under the platform node, above and behind the platform,
// looking ahead and down, so the view follows the platform without any follow logic. It rides on
// the current factory's platform; a switch to another scene instance moves it along.

namespace engine {
class Camera;
class Node;
} // namespace engine

class DefaultCameraRig {
public:
    static constexpr const char* RIG_NAME = "CameraRig";

    // Puts the rig (made on first use) under `platformTR` in its default pose.
    static engine::Camera* AttachTo(engine::Node* platformTR);
    static engine::Node* Rig();
};
