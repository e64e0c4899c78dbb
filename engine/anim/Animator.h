#pragma once
// Plays an animation controller on its node: keeps the parameter values, the current state and its
// clip time; each frame it takes the first transition whose conditions hold, advances the clip by
// the frame time × Speed() × the state's speed, writes the keyframed values onto the children and
// delivers the clip's events that were passed. Disabling the component stops it where it is.
//
// Events go to the handler set with SetEventHandler and to every component on this node that
// implements IAnimEventReceiver, in that order. A handler may change parameters, call Play or
// disable the animator; the remaining events of that frame are then dropped.

#include "engine/anim/AnimController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FieldReader;

class IAnimEventReceiver {
public:
    virtual ~IAnimEventReceiver() = default;
    virtual void OnAnimEvent(std::string_view name) = 0;
};

class Animator : public Component {
public:
    using EventHandler = std::function<void(std::string_view name)>;

    void SetController(std::shared_ptr<const AnimControllerData> controller);
    const std::shared_ptr<const AnimControllerData>& Controller() const { return m_controller; }

    // Unknown names log a warning once per name and do nothing.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state (its clip from normalizedTime) and shows that pose at once.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    // Back to the default state at time 0, pose shown; parameters to their defaults when asked.
    void ResetToStart(bool resetParameters = false);

    void SetSpeed(float speed) { m_speed = speed; }
    float Speed() const { return m_speed; }
    // Real time: unaffected by the time scale.
    void SetRealTime(bool realTime) { m_realTime = realTime; }
    void SetEventHandler(EventHandler handler) { m_eventHandler = std::move(handler); }

    std::string_view CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    // Seconds into the current state's clip (loops counted), and that over the clip length.
    float StateTime() const { return m_time; }
    float NormalizedTime() const;

    // One step of `seconds` (Update calls it with the frame time); usable while disabled, for tests.
    void Step(float seconds);

    // Template fields: "controller" (an object, or the asset path of a controller file),
    // "speed" (1), "realTime" (false), "state" (the default state's name to start in).
    void ReadFields(FieldReader& fields);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Enter(int state, float time);
    void Sample();
    bool TakeTransition();
    bool Holds(const AnimCondition& condition) const;
    void FireEvents(float from, float to, bool inclusiveStart);
    bool Deliver(const std::string& name); // false: stop this step
    int Param(std::string_view name, AnimParamType expected) const;
    void ResolveTargets();

    std::shared_ptr<const AnimControllerData> m_controller;
    std::vector<float> m_values;                 // one per parameter
    std::vector<std::vector<NodeRef>> m_targets; // per clip, per track
    bool m_targetsDirty = true;
    mutable std::vector<std::string> m_warned;
    int m_state = -1;
    float m_time = 0.0f;
    bool m_fresh = false; // the state was just entered: events at time 0 are still due
    float m_speed = 1.0f;
    bool m_realTime = false;
    uint64_t m_playSerial = 0;
    EventHandler m_eventHandler;
};

// Registers "Animator" for templates.
class ComponentRegistry;
void RegisterAnimComponents(ComponentRegistry& registry);

} // namespace engine
