#pragma once
// Starting tweens. Every call returns a handle for options and for stopping it; tweens on a node
// die with the node. Durations are seconds; a tween starts moving on the next frame and captures
// its start value when it starts (after any delay), so values set right after creating it count.
//
//   Tweens::LocalMoveX(root, 0.0f, 0.25f).OnComplete([] { ... });
//   Tweens::ShakeRotation(tree, 0.15f, {5, 0, 5}, 10, 90).SetLoops(-1);
//   Tweens::ScalePulse(machine, {{1.15f, 0.1f}, {0.9f, 0.15f}, {1.0f, 0.1f}});

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenState.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <span>

namespace engine {

class IColorTarget;
class Node;

enum class RotateMode : uint8_t {
    Fast,          // the shortest way to the target orientation
    FastBeyond360, // each Euler angle runs from its current value to the target, full turns included
};

struct PathOptions {
    PathType type = PathType::Linear;
    int resolution = 10;       // samples per segment of a curved path (speed is kept even along it)
    bool orientToPath = false; // face along the path (the node's +z)
};

struct PulseStep {
    float scale;
    float duration;
};

class Tweens {
public:
    static TweenHandle Move(Node* node, const glm::vec3& to, float duration);
    static TweenHandle LocalMove(Node* node, const glm::vec3& to, float duration);
    static TweenHandle LocalMoveX(Node* node, float to, float duration);
    static TweenHandle LocalMoveY(Node* node, float to, float duration);
    static TweenHandle LocalMoveZ(Node* node, float to, float duration);
    // Through the waypoints from wherever the node is when the tween starts.
    static TweenHandle Path(Node* node, std::span<const glm::vec3> waypoints, float duration,
                            PathOptions options = {});
    static TweenHandle LocalPath(Node* node, std::span<const glm::vec3> waypoints, float duration,
                                 PathOptions options = {});
    static TweenHandle Rotate(Node* node, const glm::vec3& eulerDegrees, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Node* node, const glm::vec3& eulerDegrees, float duration,
                                   RotateMode mode = RotateMode::Fast);
    static TweenHandle RotateQuaternion(Node* node, const glm::quat& to, float duration);
    static TweenHandle LocalRotateQuaternion(Node* node, const glm::quat& to, float duration);
    static TweenHandle Scale(Node* node, const glm::vec3& to, float duration);
    static TweenHandle Scale(Node* node, float to, float duration) {
        return Scale(node, glm::vec3(to), duration);
    }
    // link: the node the target lives on, so the fade dies with it (the target's own end is noticed too).
    static TweenHandle Color(IColorTarget* target, const glm::vec4& to, float duration,
                             const Node* link = nullptr);
    static TweenHandle Fade(IColorTarget* target, float alpha, float duration, const Node* link = nullptr);
    // Shakes around the value the node has when the shake starts, and return to it.
    // vibrato: swings per second; randomness: 0 (strict back and forth) to 180 degrees.
    static TweenHandle ShakePosition(Node* node, float duration, const glm::vec3& strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeRotation(Node* node, float duration, const glm::vec3& strengthDegrees,
                                     int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter);
    static TweenHandle Vector(const glm::vec3& from, const glm::vec3& to, float duration,
                              std::function<void(const glm::vec3&)> setter);
    static TweenHandle DelayedCall(float delay, std::function<void()> callback);
    static TweenHandle Sequence();
    // Scale steps one after another (default ease), then the scale is set to exactly `finalScale`.
    static TweenHandle ScalePulse(Node* node, std::initializer_list<PulseStep> steps,
                                  float finalScale = 1.0f);

    // Ends every tween that moves this node (see TweenManager::KillTarget).
    static int Kill(const Node* node, bool complete = false);
};

} // namespace engine
