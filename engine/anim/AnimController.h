#pragma once
// Animation data: clips of keyframes on child transforms, child activation and alpha, with named
// events; and controllers: parameters, states that play clips, and transitions between states
// chosen by the parameters. Shared read-only between every Animator that plays them.
// The JSON form is described in assets/README.md.

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimProperty : uint8_t {
    Position, // local position
    Rotation, // local Euler degrees
    Scale,    // local scale
    Active,   // the child's active flag (stepped, not blended)
    Alpha,    // alpha of the first IColorTarget component on the child
};

struct AnimKey {
    float time = 0.0f;
    glm::vec3 value{0.0f}; // Active: x != 0; Alpha: x
};

struct AnimTrack {
    std::string path; // child path from the animator's node; "" is the node itself
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys; // sorted by time
};

struct AnimEvent {
    float time = 0.0f;
    std::string name;
};

struct AnimClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events; // sorted by time
};

enum class AnimParamType : uint8_t { Bool, Float, Int, Trigger };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0.0f;
};

enum class AnimConditionOp : uint8_t { IsTrue, IsFalse, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    int param = -1;
    AnimConditionOp op = AnimConditionOp::IsTrue;
    float threshold = 0.0f;
};

struct AnimTransition {
    int from = -1; // -1: from any state (except the target itself)
    int to = 0;
    std::vector<AnimCondition> conditions; // all must hold
    float exitTime = -1.0f;                // normalized time of the source state to wait for; below 0: none
};

struct AnimStateDef {
    std::string name;
    int clip = -1; // -1: an empty state
    float speed = 1.0f;
};

struct AnimControllerData {
    std::vector<AnimParam> parameters;
    std::vector<AnimClip> clips;
    std::vector<AnimStateDef> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    int FindClip(std::string_view name) const;
};

// Null with `error` set ("clips[0].tracks[1]: unknown property 'colour'") when the data is bad.
std::shared_ptr<const AnimControllerData> ParseAnimController(const nlohmann::json& json, std::string& error);

} // namespace engine
