/*
 * Plays a controller on a node: it keeps the current state, the time in it and the parameter
 * values, and writes the sampled clip to child nodes. Each Update runs Step, which takes at most
 * one transition, advances the time, samples the pose and then delivers the events passed on the
 * way. State changes go through Enter, which restarts the time, raises m_playSerial and samples at
 * once. Child lookups are kept in m_targets and repeated when m_targetsDirty is set. Parameters
 * are stored as floats in the order of the controller's list.
 */
#include "engine/anim/Animator.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/IColorTarget.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Needs at least one key and ascending times. Before the first key and after the last the end
// values hold. Rotation is blended per Euler component, so 350 to 10 degrees passes through 180
// and not across 0.
glm::vec3 SampleKeys(const std::vector<AnimKey>& keys, float t, bool stepped) {
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // The two returns above leave t strictly between the first and last time, so the search ends
    // at neither end of the list and both neighbours exist.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    if (stepped || b.time <= a.time)
        return a.value;
    // With keys 0 at time 0 and 10 at time 2, t = 0.5 gives f = 0.25 and the value 2.5.
    const float f = (t - a.time) / (b.time - a.time);
    return a.value * (1.0f - f) + b.value * f;
}

IColorTarget* ColorTargetOn(const Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* target = dynamic_cast<IColorTarget*>(node.ComponentAt(i)))
            return target;
    return nullptr;
}

// Controller files are parsed once per process.
std::shared_ptr<const AnimControllerData> LoadControllerFile(const std::string& path, std::string& error) {
    // Animators naming the same path share one controller object. Failed loads are not stored, so
    // the next request reads the file again.
    static std::map<std::string, std::shared_ptr<const AnimControllerData>> cache;
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    const auto text = AssetStore::ReadText(path);
    if (!text) {
        error = "controller file '" + path + "' not found";
        return nullptr;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "controller file '" + path + "': " + e.what();
        return nullptr;
    }
    auto data = ParseAnimController(json, error);
    if (!data) {
        error = "controller file '" + path + "': " + error;
        return nullptr;
    }
    cache.emplace(path, data);
    return data;
}

} // namespace

// A null controller leaves m_state at -1, which makes Step and Sample return at once. Otherwise
// values and targets are prepared before Enter, because Enter samples straight away.
void Animator::SetController(std::shared_ptr<const AnimControllerData> controller) {
    m_controller = std::move(controller);
    m_values.clear();
    m_state = -1;
    if (!m_controller)
        return;
    for (const AnimParam& p : m_controller->parameters)
        m_values.push_back(p.defaultValue);
    m_targetsDirty = true;
    Enter(m_controller->defaultState, 0.0f);
}

// Fills m_targets[clip][track] in the same order as the controller, so Sample can use one index
// for both. A missing child leaves an empty reference and its track is skipped, while the others
// still play.
void Animator::ResolveTargets() {
    m_targetsDirty = false;
    // Pooled objects resolve again each time they are enabled: the lists keep their storage.
    Node* self = GetNode();
    m_targets.resize(m_controller->clips.size());
    for (size_t c = 0; c < m_controller->clips.size(); ++c) {
        const AnimClip& clip = m_controller->clips[c];
        std::vector<NodeRef>& refs = m_targets[c];
        refs.clear();
        for (const AnimTrack& track : clip.tracks) {
            Node* target = self ? self->Find(track.path) : nullptr;
            if (!target && self)
                Log::Warning("Animator on '" + self->Name() + "': clip '" + clip.name +
                             "' animates missing child '" + track.path + "'");
            refs.push_back(NodeRef(target));
        }
    }
}

// Returns the index, or -1 when the name is unknown or of another kind; setters then do nothing
// and getters return false or 0. An Int parameter also passes as Float, but not the other way
// round.
int Animator::Param(std::string_view name, AnimParamType expected) const {
    const int index = m_controller ? m_controller->FindParameter(name) : -1;
    const bool ok =
        index >= 0 && (m_controller->parameters[static_cast<size_t>(index)].type == expected ||
                       (expected == AnimParamType::Float &&
                        m_controller->parameters[static_cast<size_t>(index)].type == AnimParamType::Int));
    if (ok)
        return index;
    // One warning per name, since these calls may come every frame.
    if (std::find(m_warned.begin(), m_warned.end(), name) == m_warned.end()) {
        m_warned.emplace_back(name);
        Log::Warning("Animator" + (GetNode() ? " on '" + GetNode()->Name() + "'" : std::string()) +
                     ": no parameter '" + std::string(name) + "' of that kind");
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, AnimParamType::Bool); i >= 0)
        m_values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, AnimParamType::Float); i >= 0)
        m_values[static_cast<size_t>(i)] = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Param(name, AnimParamType::Int); i >= 0)
        m_values[static_cast<size_t>(i)] = static_cast<float>(value);
}
// The value stays set until a transition that tests it is taken or ResetTrigger is called, so a
// trigger set early is not lost.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(name, AnimParamType::Trigger); i >= 0)
        m_values[static_cast<size_t>(i)] = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimParamType::Trigger); i >= 0)
        m_values[static_cast<size_t>(i)] = 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Param(name, AnimParamType::Bool);
    return i >= 0 && m_values[static_cast<size_t>(i)] != 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Param(name, AnimParamType::Float);
    return i >= 0 ? m_values[static_cast<size_t>(i)] : 0.0f;
}
// Truncates: an Int parameter set to 2.5 through SetFloat reads as 2 here, though conditions still
// compare 2.5.
int Animator::GetInteger(std::string_view name) const {
    const int i = Param(name, AnimParamType::Int);
    return i >= 0 ? static_cast<int>(m_values[static_cast<size_t>(i)]) : 0;
}
// Accepts any type and does not warn, so it suits asking before a set.
bool Animator::HasParameter(std::string_view name) const {
    return m_controller && m_controller->FindParameter(name) >= 0;
}

// The view points into the controller's data, so it must not outlive that controller.
std::string_view Animator::CurrentState() const {
    if (!m_controller || m_state < 0)
        return {};
    return m_controller->states[static_cast<size_t>(m_state)].name;
}

// A looping clip is not wrapped here: two and a half passes give 2.5, so an exit time of 2 waits
// for two full passes. An empty state reports 1, which meets exit times up to 1 immediately.
float Animator::NormalizedTime() const {
    if (!m_controller || m_state < 0)
        return 0.0f;
    const int clip = m_controller->states[static_cast<size_t>(m_state)].clip;
    return clip < 0 ? 1.0f : m_time / m_controller->clips[static_cast<size_t>(clip)].length;
}

// Restarts the state even when it is already playing. A start of 0.5 in a clip of 2 seconds enters
// at 1 second; negative starts count as 0.
bool Animator::Play(std::string_view state, float normalizedTime) {
    const int index = m_controller ? m_controller->FindState(state) : -1;
    if (index < 0) {
        Log::Warning("Animator: no state '" + std::string(state) + "'");
        return false;
    }
    const int clip = m_controller->states[static_cast<size_t>(index)].clip;
    const float length = clip < 0 ? 0.0f : m_controller->clips[static_cast<size_t>(clip)].length;
    Enter(index, std::max(0.0f, normalizedTime) * length);
    return true;
}

void Animator::ResetToStart(bool resetParameters) {
    if (!m_controller)
        return;
    if (resetParameters)
        for (size_t i = 0; i < m_values.size(); ++i)
            m_values[i] = m_controller->parameters[i].defaultValue;
    m_targetsDirty = true; // the children may have changed since
    Enter(m_controller->defaultState, 0.0f);
}

// The raised serial tells an event walk in progress that its state is over. m_fresh makes the next
// Step include events lying exactly at the start time.
void Animator::Enter(int state, float time) {
    m_state = state;
    m_time = time;
    m_fresh = true;
    ++m_playSerial;
    Sample();
}

// Step calls this every time, even after a clip has ended, so other code cannot lastingly change a
// property that the current clip animates.
void Animator::Sample() {
    if (!m_controller || m_state < 0)
        return;
    const int clipIndex = m_controller->states[static_cast<size_t>(m_state)].clip;
    if (clipIndex < 0)
        return;
    if (m_targetsDirty) {
        // A template builds the children after the components: look them up once the tree is live.
        const Node* node = GetNode();
        // The dirty flag stays set, so the lookup is made up for by OnEnable or a later Step.
        if (!node || !node->ActiveInHierarchy())
            return;
        ResolveTargets();
    }
    const AnimClip& clip = m_controller->clips[static_cast<size_t>(clipIndex)];
    float t = m_time;
    if (clip.loop) {
        // Only the local copy is wrapped: 5 seconds into a clip of 2 seconds samples at 1, while
        // m_time keeps counting for exit times and events.
        t = std::fmod(t, clip.length);
        if (t < 0.0f)
            t += clip.length;
    } else {
        t = std::clamp(t, 0.0f, clip.length);
    }
    const std::vector<NodeRef>& targets = m_targets[static_cast<size_t>(clipIndex)];
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        // One empty reference skips just this track.
        Node* target = targets[i].Get();
        if (!target)
            continue;
        const AnimTrack& track = clip.tracks[i];
        const glm::vec3 v = SampleKeys(track.keys, t, track.property == AnimProperty::Active);
        switch (track.property) {
        case AnimProperty::Position:
            target->SetLocalPosition(v);
            break;
        case AnimProperty::Rotation:
            target->SetLocalEulerAngles(v);
            break;
        case AnimProperty::Scale:
            target->SetLocalScale(v);
            break;
        case AnimProperty::Active:
            target->SetActive(v.x != 0.0f);
            break;
        case AnimProperty::Alpha:
            if (IColorTarget* color = ColorTargetOn(*target))
                color->SetAlpha(v.x);
            break;
        }
    }
}

// Equals and NotEqual compare floats exactly. That is reliable for integers up to 16777216, beyond
// which a float no longer holds each one.
bool Animator::Holds(const AnimCondition& c) const {
    const float v = m_values[static_cast<size_t>(c.param)];
    switch (c.op) {
    case AnimConditionOp::IsTrue:
        return v != 0.0f;
    case AnimConditionOp::IsFalse:
        return v == 0.0f;
    case AnimConditionOp::Greater:
        return v > c.threshold;
    case AnimConditionOp::Less:
        return v < c.threshold;
    case AnimConditionOp::Equals:
        return v == c.threshold;
    case AnimConditionOp::NotEqual:
        return v != c.threshold;
    }
    return false;
}

// The first transition in list order whose tests pass wins, and one call takes no second one.
bool Animator::TakeTransition() {
    for (const AnimTransition& t : m_controller->transitions) {
        // A transition from any state must skip its own target, or it would restart that state on
        // each step while its conditions hold. One with a named source may lead back to itself.
        if (t.from >= 0 ? t.from != m_state : t.to == m_state)
            continue;
        if (t.exitTime >= 0.0f && NormalizedTime() < t.exitTime)
            continue;
        // Triggers are cleared only after all conditions hold, so one waiting for another
        // condition stays set.
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [this](const AnimCondition& c) { return Holds(c); }))
            continue;
        // A trigger is used up by the transition it fires.
        for (const AnimCondition& c : t.conditions)
            if (m_controller->parameters[static_cast<size_t>(c.param)].type == AnimParamType::Trigger)
                m_values[static_cast<size_t>(c.param)] = 0.0f;
        Enter(t.to, 0.0f);
        return true;
    }
    return false;
}

// The handler is called first, then the receivers on this node. The result is false when one of
// them entered a state, disabled the animator or destroyed it; the remaining events of the old
// walk must then be dropped.
bool Animator::Deliver(const std::string& name) {
    const uint64_t serial = m_playSerial;
    if (m_eventHandler)
        m_eventHandler(name);
    if (Node* node = GetNode())
        for (size_t i = 0; i < node->ComponentCount(); ++i)
            if (auto* receiver = dynamic_cast<IAnimEventReceiver*>(node->ComponentAt(i)))
                receiver->OnAnimEvent(name);
    return serial == m_playSerial && Enabled() && !IsDestroyPending();
}

// Covers times after from up to and including to, so an event on the border of two frames fires
// once. inclusiveStart adds from itself for the first step of a state.
void Animator::FireEvents(float from, float to, bool inclusiveStart) {
    const int clipIndex = m_controller->states[static_cast<size_t>(m_state)].clip;
    if (clipIndex < 0)
        return;
    const AnimClip& clip = m_controller->clips[static_cast<size_t>(clipIndex)];
    if (clip.events.empty() || to < from)
        return;
    // Walk each pass over the clip (a loop may wrap, even several times in one long frame).
    const float length = clip.length;
    // The start of the pass that contains from. For a loop of 2 seconds with an event at 0.5,
    // going from 1.8 to 4.6 starts at 0, finds nothing new there, fires at 2.5 and 4.5, and stops
    // when the next pass would start at 6.
    double cycleStart = clip.loop ? std::floor(from / length) * length : 0.0;
    // Bounds the work when a huge step covers a very short loop; events past 1000 passes are not
    // delivered.
    for (int guard = 0; guard < 1000; ++guard) {
        for (const AnimEvent& e : clip.events) {
            const double at = cycleStart + e.time;
            const bool after = inclusiveStart ? at >= from : at > from;
            if (after && at <= to && !Deliver(e.name))
                return;
        }
        if (!clip.loop)
            return;
        cycleStart += length;
        inclusiveStart = false;
        if (cycleStart > to)
            return;
    }
}

void Animator::Step(float seconds) {
    if (!m_controller || m_state < 0)
        return;
    if (TakeTransition() && !m_controller)
        return;
    // Read after the transition, so a newly entered state already receives this frame's time and
    // its own speed.
    const AnimStateDef& state = m_controller->states[static_cast<size_t>(m_state)];
    const float previous = m_time;
    const bool fresh = m_fresh;
    // Cleared before events go out: if a handler calls Play, the flag that Enter sets must survive
    // for the next step.
    m_fresh = false;
    float advance = seconds * m_speed * state.speed;
    if (!(advance >= 0.0f))
        advance = 0.0f; // no playing backwards: events assume time moves on
    float next = previous + advance;
    if (state.clip >= 0) {
        const AnimClip& clip = m_controller->clips[static_cast<size_t>(state.clip)];
        // Stopping at the length keeps a finished clip on its last pose and its normalized time at
        // 1. Time then no longer moves, so its end events do not fire again.
        if (!clip.loop)
            next = std::min(next, clip.length);
    }
    m_time = next;
    Sample();
    // The pose is applied first, so event code sees the children as they are at the new time. A
    // fresh state is walked even with no time passed, which delivers events at its start.
    if (next > previous || fresh)
        FireEvents(previous, next, fresh);
}

// Continues at the time reached before, without a rewind; ResetToStart is the call that starts
// over.
void Animator::OnEnable() {
    m_targetsDirty = true;
    Sample();
}

void Animator::Update() {
    Step(m_realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// Fields are read into locals and applied only when none has failed, so bad data leaves the
// running animator as it was. The start state is the exception: its name can be checked only after
// the controller is set.
void Animator::ReadFields(FieldReader& f) {
    const nlohmann::json* controller = f.Get("controller");
    if (!controller) {
        f.Fail("controller", "is missing");
        return;
    }
    std::string error;
    std::shared_ptr<const AnimControllerData> data;
    // A path shares the cached controller between animators, while an inline object is parsed for
    // this one alone.
    if (controller->is_string())
        data = LoadControllerFile(controller->get<std::string>(), error);
    else if (controller->is_object())
        data = ParseAnimController(*controller, error);
    else
        error = "'controller' must be a controller object or the path of a file holding one";
    if (!data) {
        // The controller's own reader names the place inside it.
        f.FailWith(error);
        return;
    }
    float speed = 1.0f;
    bool realTime = false;
    std::string state;
    f.Read("speed", speed);
    f.Read("realTime", realTime);
    const bool hasState = f.Read("state", state);
    if (f.Failed())
        return;
    m_speed = speed;
    m_realTime = realTime;
    SetController(std::move(data));
    // SetController has already entered the default state; a named state replaces it here, from
    // time 0.
    if (hasState && !Play(state))
        f.Fail("state", "must name a state (not '" + state + "')");
}

void RegisterAnimComponents(ComponentRegistry& registry) {
    RegisterWithFields<Animator>(registry, "Animator",
                                 [](Animator& animator, FieldReader& f) { animator.ReadFields(f); });
}

} // namespace engine
