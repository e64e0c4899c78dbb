/*
 * Turns controller JSON into the index-based data that animators play. ParseAnimController reads
 * parameters, clips, states, the default state and transitions in that order, because later
 * sections name entries of earlier ones and the names are replaced by indices at once. The small
 * readers check types and call Fail, which throws the place and the reason; the exception is
 * caught in ParseAnimController alone and becomes the error text. Data that gets through has valid
 * indices, sorted keys and events, and at least one state, and playback relies on this without
 * checking again.
 */
#include "engine/anim/AnimController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Thrown by Fail and caught in ParseAnimController, so it does not leave this parser.
struct ParseError {
    std::string text;
};

// Marked noreturn so that a function such as Property may end with a call to it instead of a
// return value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ParseError{where + ": " + what};
}

// Builds one step of an error path; nested calls join them into places such as
// "clips[0].tracks[1].keys[2]".
std::string Index(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// A missing optional text comes back empty, so callers treat "" and an absent key alike. A value
// of another type fails even when the key is optional.
std::string Text(const json& j, const char* key, const std::string& where, bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required)
            Fail(where, std::string("'") + key + "' is missing");
        return {};
    }
    if (!it->is_string())
        Fail(where, std::string("'") + key + "' must be a text");
    return it->get<std::string>();
}

// The fallback stands in only for an absent key; a key with a wrong type is an error, not a
// default.
float Number(const json& j, const char* key, float fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end())
        return fallback;
    if (!it->is_number())
        Fail(where, std::string("'") + key + "' must be a number");
    return it->get<float>();
}

// The result is a reference into j, or to the static empty array when the key is absent, so
// callers can loop without a null test. The array is static because a local one would be gone
// after the return.
const json& Array(const json& j, const char* key, const std::string& where) {
    static const json EMPTY = json::array();
    auto it = j.find(key);
    if (it == j.end())
        return EMPTY;
    if (!it->is_array())
        Fail(where, std::string("'") + key + "' must be an array");
    return *it;
}

AnimProperty Property(const std::string& name, const std::string& where) {
    if (name == "position")
        return AnimProperty::Position;
    if (name == "rotation")
        return AnimProperty::Rotation;
    if (name == "scale")
        return AnimProperty::Scale;
    if (name == "active")
        return AnimProperty::Active;
    if (name == "alpha")
        return AnimProperty::Alpha;
    Fail(where, "unknown property '" + name + "'");
}

// The shape of the value depends on the property, so the track's property must be known first.
// Active and Alpha fill all three components with the same number, though playback reads only x.
glm::vec3 KeyValue(const json& v, AnimProperty property, const std::string& where) {
    switch (property) {
    case AnimProperty::Active:
        if (!v.is_boolean())
            Fail(where, "an active key takes true or false");
        return glm::vec3(v.get<bool>() ? 1.0f : 0.0f);
    case AnimProperty::Alpha:
        if (!v.is_number())
            Fail(where, "an alpha key takes a number");
        return glm::vec3(v.get<float>());
    default:
        // A single number is a uniform scale: 1.5 becomes (1.5, 1.5, 1.5). Position and rotation
        // have no such short form.
        if (property == AnimProperty::Scale && v.is_number())
            return glm::vec3(v.get<float>());
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            Fail(where, "a key value must be an array of 3 numbers");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
}

AnimClip Clip(const json& j, const std::string& where) {
    if (!j.is_object())
        Fail(where, "a clip must be an object");
    AnimClip clip;
    clip.name = Text(j, "name", where);
    clip.length = Number(j, "length", 1.0f, where);
    // Playback divides by the length and wraps loops with it, so zero must not get through.
    if (!(clip.length > 0.0f))
        Fail(where, "'length' must be above 0");
    if (auto loop = j.find("loop"); loop != j.end()) {
        if (!loop->is_boolean())
            Fail(where, "'loop' must be true or false");
        clip.loop = loop->get<bool>();
    }
    const json& tracks = Array(j, "tracks", where);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string at = where + "." + Index("tracks", i);
        const json& t = tracks[i];
        if (!t.is_object())
            Fail(at, "a track must be an object");
        AnimTrack track;
        track.path = Text(t, "path", at, false);
        track.property = Property(Text(t, "property", at), at);
        const json& keys = Array(t, "keys", at);
        // SampleKeys takes the first and last key without testing for an empty list.
        if (keys.empty())
            Fail(at, "a track needs at least one key");
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string keyAt = at + "." + Index("keys", k);
            if (!keys[k].is_array() || keys[k].size() != 2 || !keys[k][0].is_number())
                Fail(keyAt, "a key is [time, value]");
            track.keys.push_back({keys[k][0].get<float>(), KeyValue(keys[k][1], track.property, keyAt)});
        }
        // The file may list keys in any order, but sampling searches them by time. The stable sort
        // keeps keys of equal time in file order, so two keys at 1.0 make a jump there: the first
        // ends the blend before it and the second starts the one after.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
        clip.tracks.push_back(std::move(track));
    }
    const json& events = Array(j, "events", where);
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string at = where + "." + Index("events", i);
        if (!events[i].is_object())
            Fail(at, "an event must be an object");
        AnimEvent e{Number(events[i], "time", 0.0f, at), Text(events[i], "name", at)};
        // Both ends are allowed. An event beyond the length would never be reached in a clip that
        // does not loop, as its time stops at the length.
        if (e.time < 0.0f || e.time > clip.length)
            Fail(at, "the event time must lie within the clip");
        clip.events.push_back(std::move(e));
    }
    // FireEvents delivers in list order, so the list must be in time order; events at the same
    // time keep their order in the file.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    return clip;
}

// Needs the complete parameter list in data, because the name is resolved to an index here and the
// parameter's type decides which ops are allowed.
AnimCondition Condition(const AnimControllerData& data, const json& j, const std::string& where) {
    if (!j.is_object())
        Fail(where, "a condition must be an object");
    AnimCondition c;
    const std::string param = Text(j, "param", where);
    c.param = data.FindParameter(param);
    if (c.param < 0)
        Fail(where, "unknown parameter '" + param + "'");
    const AnimParamType type = data.parameters[static_cast<size_t>(c.param)].type;
    const std::string op = Text(j, "op", where, false);
    c.threshold = Number(j, "value", 0.0f, where);
    // Leaving out the op means "true", which suits bools and triggers; a condition on a number
    // therefore has to name its op.
    if (op.empty() || op == "true")
        c.op = AnimConditionOp::IsTrue;
    else if (op == "false")
        c.op = AnimConditionOp::IsFalse;
    else if (op == ">")
        c.op = AnimConditionOp::Greater;
    else if (op == "<")
        c.op = AnimConditionOp::Less;
    else if (op == "==")
        c.op = AnimConditionOp::Equals;
    else if (op == "!=")
        c.op = AnimConditionOp::NotEqual;
    else
        Fail(where, "unknown op '" + op + "'");
    // Flags go with flag ops and numbers with comparisons, so a mismatch in either direction
    // fails: ">" on a trigger as well as "true" on an int.
    const bool flag = c.op == AnimConditionOp::IsTrue || c.op == AnimConditionOp::IsFalse;
    const bool flagType = type == AnimParamType::Bool || type == AnimParamType::Trigger;
    if (flag != flagType)
        Fail(where, flagType ? "a bool or trigger takes op \"true\" or \"false\""
                             : "a number takes op \">\", \"<\", \"==\" or \"!=\"");
    return c;
}

} // namespace

// A linear search that returns the first match, or -1, which the parser turns into an error and
// Animator into a warning.
int AnimControllerData::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// With two states of the same name the earlier one is found; the parser rejects repeated names for
// parameters only.
int AnimControllerData::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int AnimControllerData::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// On failure the partly filled data is dropped and null returned, so a caller never sees half a
// controller. On success the error text is left as it was.
std::shared_ptr<const AnimControllerData> ParseAnimController(const json& j, std::string& error) {
    auto data = std::make_shared<AnimControllerData>();
    try {
        if (!j.is_object())
            Fail("controller", "must be an object");
        const json& params = Array(j, "parameters", "controller");
        for (size_t i = 0; i < params.size(); ++i) {
            const std::string at = Index("parameters", i);
            if (!params[i].is_object())
                Fail(at, "a parameter must be an object");
            AnimParam p;
            p.name = Text(params[i], "name", at);
            const std::string type = Text(params[i], "type", at, false);
            if (type.empty() || type == "bool")
                p.type = AnimParamType::Bool;
            else if (type == "float")
                p.type = AnimParamType::Float;
            else if (type == "int")
                p.type = AnimParamType::Int;
            else if (type == "trigger")
                p.type = AnimParamType::Trigger;
            else
                Fail(at, "unknown type '" + type + "'");
            // Every parameter value is kept as a float, so true becomes 1 and false 0. Either form
            // is accepted for any type, and a trigger with default 1 starts out set.
            if (auto d = params[i].find("default"); d != params[i].end()) {
                if (d->is_boolean())
                    p.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
                else if (d->is_number())
                    p.defaultValue = d->get<float>();
                else
                    Fail(at, "'default' must be a number or true/false");
            }
            // Checked before the push, otherwise the parameter would find itself.
            if (data->FindParameter(p.name) >= 0)
                Fail(at, "parameter '" + p.name + "' defined twice");
            data->parameters.push_back(std::move(p));
        }
        const json& clips = Array(j, "clips", "controller");
        for (size_t i = 0; i < clips.size(); ++i)
            data->clips.push_back(Clip(clips[i], Index("clips", i)));
        const json& states = Array(j, "states", "controller");
        if (states.empty())
            Fail("controller", "at least one state is needed");
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string at = Index("states", i);
            if (!states[i].is_object())
                Fail(at, "a state must be an object");
            AnimStateDef s;
            s.name = Text(states[i], "name", at);
            const std::string clip = Text(states[i], "clip", at, false);
            // A state without a clip keeps index -1 and is a valid empty state: it poses nothing
            // and counts as finished.
            if (!clip.empty()) {
                s.clip = data->FindClip(clip);
                if (s.clip < 0)
                    Fail(at, "unknown clip '" + clip + "'");
            }
            s.speed = Number(states[i], "speed", 1.0f, at);
            data->states.push_back(std::move(s));
        }
        const std::string defaultState = Text(j, "default", "controller", false);
        // Without a "default" the first state is used, which exists because an empty state list
        // has already failed.
        data->defaultState = defaultState.empty() ? 0 : data->FindState(defaultState);
        if (data->defaultState < 0)
            Fail("controller", "unknown default state '" + defaultState + "'");
        const json& transitions = Array(j, "transitions", "controller");
        for (size_t i = 0; i < transitions.size(); ++i) {
            const std::string at = Index("transitions", i);
            const json& t = transitions[i];
            if (!t.is_object())
                Fail(at, "a transition must be an object");
            AnimTransition tr;
            const std::string from = Text(t, "from", at, false);
            // An absent source and "any" both leave from at -1. The word "any" is never looked up
            // as a state name.
            if (!from.empty() && from != "any") {
                tr.from = data->FindState(from);
                if (tr.from < 0)
                    Fail(at, "unknown state '" + from + "'");
            }
            const std::string to = Text(t, "to", at);
            tr.to = data->FindState(to);
            if (tr.to < 0)
                Fail(at, "unknown state '" + to + "'");
            // A negative number has the same meaning as no exit time.
            tr.exitTime = Number(t, "exitTime", -1.0f, at);
            const json& conditions = Array(t, "conditions", at);
            for (size_t c = 0; c < conditions.size(); ++c)
                tr.conditions.push_back(Condition(*data, conditions[c], at + "." + Index("conditions", c)));
            // Such a transition would hold at once and leave its source state on the first step.
            if (tr.conditions.empty() && tr.exitTime < 0.0f)
                Fail(at, "a transition needs conditions or an exit time");
            // File order is kept because it is the priority: the animator takes the first
            // transition that holds.
            data->transitions.push_back(std::move(tr));
        }
    } catch (const ParseError& e) {
        error = e.text;
        return nullptr;
    } catch (const json::exception& e) {
        error = e.what();
        return nullptr;
    }
    return data;
}

} // namespace engine
