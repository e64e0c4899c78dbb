#pragma once
// The manager's record of one tween. Internal to engine/tween: use Tweens and TweenHandle.

#include "engine/scene/Node.h"
#include "engine/tween/IColorTarget.h"
#include "engine/tween/TweenHandle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace engine {

enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    Path,
    LocalPath,
    Rotation,      // world quaternion, shortest way
    LocalRotation, // local quaternion, shortest way
    Euler,         // world Euler degrees, interpolated per axis (may pass 360)
    LocalEuler,
    Scale,
    Color,
    Alpha,
    ShakePosition,
    ShakeRotation,
    Float,
    Vector,
    Callback, // a delayed call: nothing to animate
    Sequence,
};

enum class PathType : uint8_t { Linear, CatmullRom };

inline constexpr uint32_t NO_PARENT = 0xffffffffu;

struct SequenceItem {
    uint32_t index = 0; // child slot (unused for callbacks)
    uint32_t generation = 0;
    float at = 0.0f;
    float length = 0.0f;
    std::function<void()> callback; // set: a callback item
    bool done = false;
};

struct TweenState {
    // --- bookkeeping ---
    uint32_t index = 0; // the manager's slot holding this record
    uint32_t generation = 1;
    bool alive = false;
    bool startedUp = false; // start values captured (after the delay)
    bool paused = false;
    bool realTime = false;
    bool linked = false; // dies with `target`
    uint32_t parent = NO_PARENT;

    // --- timing ---
    TweenKind kind = TweenKind::Callback;
    Ease ease = DEFAULT_EASE;
    float overshoot = BACK_OVERSHOOT;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;
    float duration = 0.0f;
    double elapsed = 0.0; // including the delay

    // --- targets and values ---
    NodeRef target;
    std::shared_ptr<IColorTarget* const> color;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::quat fromQ{1, 0, 0, 0};
    glm::quat toQ{1, 0, 0, 0};
    bool hasFrom = false;
    uint8_t axisMask = 7; // position kinds: bit 0 x, bit 1 y, bit 2 z

    // paths: the waypoints as given, then the sampled polyline from the start point
    std::vector<glm::vec3> waypoints;
    std::vector<glm::vec3> polyline;
    std::vector<float> lengths; // cumulative, polyline.size() entries
    PathType pathType = PathType::Linear;
    int resolution = 10;
    bool orientToPath = false;

    // shakes: precomputed offsets, the last one zero
    glm::vec3 strength{0.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    std::vector<glm::vec3> shakePoints;

    std::function<void(float)> floatSetter;
    std::function<void(const glm::vec3&)> vectorSetter;
    std::function<void()> onComplete;

    // sequences
    std::vector<SequenceItem> items;
    float sequenceEnd = 0.0f;    // end of the last appended item (where Append goes)
    float sequenceLastAt = 0.0f; // start of the last appended item (where Join goes)
    int completedLoops = 0;

    // Every field back to its default for the next tween in this slot; the slot's index and
    // generation stay, and the vectors keep their capacity.
    void Reuse() {
        auto emptied = [](auto& v) {
            auto kept = std::move(v);
            kept.clear();
            return kept;
        };
        auto keptWaypoints = emptied(waypoints);
        auto keptPolyline = emptied(polyline);
        auto keptLengths = emptied(lengths);
        auto keptShakePoints = emptied(shakePoints);
        auto keptItems = emptied(items);
        const uint32_t keptIndex = index;
        const uint32_t keptGeneration = generation;
        *this = TweenState();
        index = keptIndex;
        generation = keptGeneration;
        waypoints = std::move(keptWaypoints);
        polyline = std::move(keptPolyline);
        lengths = std::move(keptLengths);
        shakePoints = std::move(keptShakePoints);
        items = std::move(keptItems);
    }

    // Length of one play, the delay excluded.
    float PlayLength() const { return kind == TweenKind::Sequence ? sequenceEnd : duration; }
    // Everything from creation to completion; endless tweens count one play.
    float TotalLength() const { return delay + PlayLength() * static_cast<float>(loops < 0 ? 1 : loops); }
};

} // namespace engine
