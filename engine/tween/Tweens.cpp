/*
 * Each factory here asks the current TweenManager for a new tween, resolves the handle to its
 * TweenState and fills in what that kind needs: a target value, waypoints, shake settings or a
 * setter. The helpers in the unnamed namespace hold the shared setup, and most public methods just
 * choose the kind and the arguments. Node tweens go through NodeTween, which ties the state to the
 * node; colour tweens are tied to the target's life token and, if given, to a link node. Nothing
 * is animated here, and only Float and Vector supply a start value.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/scene/Euler.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// A tween on a node; a null node gives an ended handle (and a warning), never a crash.
TweenState* NodeTween(TweenHandle& handle, Node* node, TweenKind kind, float duration, const char* what) {
    if (!node) {
        Log::Warning(std::string("Tween: ") + what + " without a node");
        return nullptr;
    }
    TweenManager& manager = TweenManager::Current();
    // The handle is written only on this path, so after a null node the caller returns the default
    // handle it declared.
    handle = manager.Create(kind, duration);
    TweenState* s = manager.Resolve(handle);
    // The state keeps a NodeRef, not the raw pointer, because the node may be destroyed while the
    // tween is still running.
    s->target = node->Ref();
    s->linked = true;
    return s;
}

// The mask holds one bit per axis: 1 for x, 2 for y, 4 for z, so 7 moves all three. Components of
// `to` whose bit is clear are fillers.
TweenHandle MoveOnAxes(Node* node, const glm::vec3& to, float duration, TweenKind kind, uint8_t mask) {
    TweenHandle h;
    if (TweenState* s = NodeTween(h, node, kind, duration, "move")) {
        s->to = glm::vec4(to, 0.0f);
        s->axisMask = mask;
    }
    return h;
}

TweenHandle PathTween(Node* node, std::span<const glm::vec3> waypoints, float duration, PathOptions options,
                      TweenKind kind) {
    TweenHandle h;
    if (TweenState* s = NodeTween(h, node, kind, duration, "path")) {
        // The span does not own its points, so they are copied; a caller may pass a temporary
        // array that is gone before the tween starts.
        s->waypoints.assign(waypoints.begin(), waypoints.end());
        s->pathType = options.type;
        s->resolution = options.resolution;
        s->orientToPath = options.orientToPath;
    }
    return h;
}

// Fast turns the angles into a quaternion in toQ, the other mode keeps the raw degrees in `to`. A
// quaternion cannot hold full turns: a target of (0, 360, 0) is the same orientation as no turn at
// all, while as degrees it still asks for a whole revolution.
TweenHandle EulerTween(Node* node, const glm::vec3& euler, float duration, RotateMode mode, bool world) {
    TweenHandle h;
    if (mode == RotateMode::Fast) {
        const TweenKind kind = world ? TweenKind::Rotation : TweenKind::LocalRotation;
        if (TweenState* s = NodeTween(h, node, kind, duration, "rotate"))
            s->toQ = QuatFromEulerDegrees(euler);
    } else {
        const TweenKind kind = world ? TweenKind::Euler : TweenKind::LocalEuler;
        if (TweenState* s = NodeTween(h, node, kind, duration, "rotate"))
            s->to = glm::vec4(euler, 0.0f);
    }
    return h;
}

// Without a link neither target nor linked is set here, and the life token alone ties the tween to
// the object it colours.
TweenHandle ColorTween(IColorTarget* target, TweenKind kind, const glm::vec4& to, float duration,
                       const Node* link) {
    if (!target) {
        Log::Warning("Tween: fade without a target");
        return {};
    }
    TweenManager& manager = TweenManager::Current();
    TweenHandle h = manager.Create(kind, duration);
    TweenState* s = manager.Resolve(h);
    s->color = target->LifeToken();
    s->to = to;
    if (link) {
        s->target = link->Ref();
        s->linked = true;
    }
    return h;
}

// No end value is stored, since a shake returns to where it began; the settings are passed on as
// given, without clamping.
TweenHandle ShakeTween(Node* node, TweenKind kind, float duration, const glm::vec3& strength, int vibrato,
                       float randomness, bool fadeOut) {
    TweenHandle h;
    if (TweenState* s = NodeTween(h, node, kind, duration, "shake")) {
        s->strength = strength;
        s->vibrato = vibrato;
        s->randomness = randomness;
        s->fadeOut = fadeOut;
    }
    return h;
}

} // namespace

TweenHandle Tweens::Move(Node* node, const glm::vec3& to, float duration) {
    return MoveOnAxes(node, to, duration, TweenKind::Position, 7);
}
TweenHandle Tweens::LocalMove(Node* node, const glm::vec3& to, float duration) {
    return MoveOnAxes(node, to, duration, TweenKind::LocalPosition, 7);
}
// The zeros for y and z are not destinations: mask 1 leaves them out. LocalMoveY and LocalMoveZ do
// the same with 2 and 4.
TweenHandle Tweens::LocalMoveX(Node* node, float to, float duration) {
    return MoveOnAxes(node, {to, 0, 0}, duration, TweenKind::LocalPosition, 1);
}
TweenHandle Tweens::LocalMoveY(Node* node, float to, float duration) {
    return MoveOnAxes(node, {0, to, 0}, duration, TweenKind::LocalPosition, 2);
}
TweenHandle Tweens::LocalMoveZ(Node* node, float to, float duration) {
    return MoveOnAxes(node, {0, 0, to}, duration, TweenKind::LocalPosition, 4);
}

TweenHandle Tweens::Path(Node* node, std::span<const glm::vec3> waypoints, float duration,
                         PathOptions options) {
    return PathTween(node, waypoints, duration, options, TweenKind::Path);
}
TweenHandle Tweens::LocalPath(Node* node, std::span<const glm::vec3> waypoints, float duration,
                              PathOptions options) {
    return PathTween(node, waypoints, duration, options, TweenKind::LocalPath);
}

// The last argument picks the space: true selects the world kinds, false in LocalRotate the local
// ones.
TweenHandle Tweens::Rotate(Node* node, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return EulerTween(node, eulerDegrees, duration, mode, true);
}
TweenHandle Tweens::LocalRotate(Node* node, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return EulerTween(node, eulerDegrees, duration, mode, false);
}
TweenHandle Tweens::RotateQuaternion(Node* node, const glm::quat& to, float duration) {
    TweenHandle h;
    // Only a unit quaternion is a pure rotation, so a caller's value that has drifted from length
    // 1 is normalized before it becomes the target.
    if (TweenState* s = NodeTween(h, node, TweenKind::Rotation, duration, "rotate"))
        s->toQ = glm::normalize(to);
    return h;
}
TweenHandle Tweens::LocalRotateQuaternion(Node* node, const glm::quat& to, float duration) {
    TweenHandle h;
    if (TweenState* s = NodeTween(h, node, TweenKind::LocalRotation, duration, "rotate"))
        s->toQ = glm::normalize(to);
    return h;
}

TweenHandle Tweens::Scale(Node* node, const glm::vec3& to, float duration) {
    TweenHandle h;
    if (TweenState* s = NodeTween(h, node, TweenKind::Scale, duration, "scale"))
        s->to = glm::vec4(to, 0.0f);
    return h;
}

TweenHandle Tweens::Color(IColorTarget* target, const glm::vec4& to, float duration, const Node* link) {
    return ColorTween(target, TweenKind::Color, to, duration, link);
}
TweenHandle Tweens::Fade(IColorTarget* target, float alpha, float duration, const Node* link) {
    // The alpha travels in x of the target vector, not in w where a colour keeps it.
    return ColorTween(target, TweenKind::Alpha, glm::vec4(alpha, 0, 0, 0), duration, link);
}

TweenHandle Tweens::ShakePosition(Node* node, float duration, const glm::vec3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return ShakeTween(node, TweenKind::ShakePosition, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle Tweens::ShakeRotation(Node* node, float duration, const glm::vec3& strengthDegrees, int vibrato,
                                  float randomness, bool fadeOut) {
    return ShakeTween(node, TweenKind::ShakeRotation, duration, strengthDegrees, vibrato, randomness,
                      fadeOut);
}

// There is no node to read a start value from, so `from` is stored at once and hasFrom marks it as
// given. Vector works the same way.
TweenHandle Tweens::Float(float from, float to, float duration, std::function<void(float)> setter) {
    TweenManager& manager = TweenManager::Current();
    TweenHandle h = manager.Create(TweenKind::Float, duration);
    TweenState* s = manager.Resolve(h);
    s->from.x = from;
    s->to.x = to;
    s->hasFrom = true;
    s->floatSetter = std::move(setter);
    return h;
}

TweenHandle Tweens::Vector(const glm::vec3& from, const glm::vec3& to, float duration,
                           std::function<void(const glm::vec3&)> setter) {
    TweenManager& manager = TweenManager::Current();
    TweenHandle h = manager.Create(TweenKind::Vector, duration);
    TweenState* s = manager.Resolve(h);
    s->from = glm::vec4(from, 0.0f);
    s->to = glm::vec4(to, 0.0f);
    s->hasFrom = true;
    s->vectorSetter = std::move(setter);
    return h;
}

// The tween itself has zero length; the delay is the whole wait, and the callback runs as its
// completion.
TweenHandle Tweens::DelayedCall(float delay, std::function<void()> callback) {
    TweenHandle h = TweenManager::Current().Create(TweenKind::Callback, 0.0f);
    h.SetDelay(delay).OnComplete(std::move(callback));
    return h;
}

// The sequence starts empty with zero length and grows through the handle, as ScalePulse does with
// Append and AppendCallback.
TweenHandle Tweens::Sequence() {
    return TweenManager::Current().Create(TweenKind::Sequence, 0.0f);
}

TweenHandle Tweens::ScalePulse(Node* node, std::initializer_list<PulseStep> steps, float finalScale) {
    // Tested before anything is created: the callback below dereferences the node, and NodeTween
    // would otherwise warn once for every step.
    if (!node) {
        Log::Warning("Tween: scale pulse without a node");
        return {};
    }
    TweenHandle sequence = Sequence().SetLink(node);
    // Each step scales all axes alike. Steps of {1.15, 0.1}, {0.9, 0.15} and {1.0, 0.1} take 0.35
    // seconds together, then the callback sets finalScale. An empty list leaves just that
    // callback.
    for (const PulseStep& step : steps)
        sequence.Append(Scale(node, step.scale, step.duration));
    // The sequence is linked to the node and dies with it, so the plain pointer is safe; it keeps
    // the capture small enough for the callback to live without a heap block.
    sequence.AppendCallback([node, finalScale] { node->SetLocalScale(glm::vec3(finalScale)); });
    return sequence;
}

// The count returned by KillTarget is passed through unchanged.
int Tweens::Kill(const Node* node, bool complete) {
    return TweenManager::Current().KillTarget(node, complete);
}

} // namespace engine
