/*
 * Reads from a JSON asset where the tutorial finger can point and keeps one optional target per
 * FingerPoint. Load fetches the text, Parse walks its entries and ReadTarget checks each one. A
 * bad entry is logged and leaves its slot empty, and Find then returns null, so a damaged file
 * costs fingers and does not stop the tutorial.
 */
#include "meta/TutorialTargets.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Indexed by FingerPoint value, so the order must match the enumerators. A name left out at the
// end would compile and leave an empty string there.
constexpr std::array<std::string_view, TutorialTargets::POINT_COUNT> NAMES = {
    "",
    "ControlRoom",
    "CtrlRoomUpgradeButton",
    "CtrlRoomCloseButton",
    "FirstFloor",
    "MachineUpgradeButton",
    "MachineCloseButton",
    "NewFloorOkButton",
    "ScreenCentre",
};

std::optional<FingerPoint> PointNamed(std::string_view name) {
    // Starts at 1 so that an empty name in the file does not match the nameless None.
    for (std::size_t i = 1; i < NAMES.size(); ++i)
        if (NAMES[i] == name)
            return static_cast<FingerPoint>(i);
    return std::nullopt;
}

void Fail(std::string_view origin, const std::string& what) {
    engine::Log::Error(std::string(origin) + ": " + what);
}

// One entry; nothing (logged) when its fields do not describe a node.
std::optional<TutorialTarget> ReadTarget(const json& entry, const std::string& name,
                                         std::string_view origin) {
    if (!entry.is_object()) {
        Fail(origin, name + " is not an object");
        return std::nullopt;
    }
    TutorialTarget target;
    // Returns true for an absent field too, leaving the output as it was; false means a wrong
    // type, already logged. Callers that require a value must check for it themselves.
    const auto text = [&](const char* field, std::string& out) {
        const auto it = entry.find(field);
        if (it == entry.end())
            return true;
        if (!it->is_string()) {
            Fail(origin, name + "." + field + " is not a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    };
    const bool hasWindow = entry.contains("window");
    const bool hasScene = entry.contains("scene");
    const bool hasScreen = entry.contains("screen");
    // The flags add up as integers: an entry with both window and scene gives 2, one with none
    // gives 0, and both are refused.
    if (hasWindow + hasScene + hasScreen != 1) {
        Fail(origin, name + " needs exactly one of window, scene or screen");
        return std::nullopt;
    }
    if (!text("path", target.path))
        return std::nullopt;
    // A hint that is not text is dropped, the point is kept: the finger still shows the way.
    if (!text("hint", target.hint))
        target.hint.clear();
    if (hasWindow) {
        target.space = TutorialTarget::Space::Window;
        // The field exists here, so this catches a wrong type or an empty name.
        if (!text("window", target.owner) || target.owner.empty()) {
            Fail(origin, name + " names no window");
            return std::nullopt;
        }
    } else if (hasScene) {
        target.space = TutorialTarget::Space::Scene;
        if (!text("scene", target.owner))
            return std::nullopt;
        if (target.owner != "Platform" && target.owner != "FloorView") {
            Fail(origin, name + ".scene must be Platform or FloorView, not \"" + target.owner + "\"");
            return std::nullopt;
        }
    } else {
        target.space = TutorialTarget::Space::Screen;
        std::string where;
        if (!text("screen", where) || where != "centre") {
            Fail(origin, name + ".screen must be \"centre\"");
            return std::nullopt;
        }
    }
    if (const auto it = entry.find("floor"); it != entry.end()) {
        // The type is tested first because get<int> throws on a value such as a string.
        if (!it->is_number_integer() || it->get<int>() < 1) {
            Fail(origin, name + ".floor must be a whole number from 1");
            return std::nullopt;
        }
        target.floor = it->get<int>();
    }
    // A floor read from the file is at least 1 by now, so this can trip only when the field was
    // left out.
    if (target.owner == "FloorView" && target.floor < 1) {
        Fail(origin, name + " points at a floor view without a floor");
        return std::nullopt;
    }
    if (const auto it = entry.find("press"); it != entry.end()) {
        if (!it->is_boolean()) {
            Fail(origin, name + ".press is not true or false");
            return std::nullopt;
        }
        target.press = it->get<bool>();
    }
    return target;
}

} // namespace

std::string_view FingerPointName(FingerPoint point) {
    const auto index = static_cast<std::size_t>(point);
    // None and values beyond the table both give an empty name.
    return index < NAMES.size() ? NAMES[index] : std::string_view();
}

TutorialTargets TutorialTargets::Load() {
    const auto text = engine::AssetStore::ReadText(ASSET_PATH);
    if (!text) {
        engine::Log::Error(std::string("TutorialTargets: missing ") +
                           engine::AssetStore::FullPath(ASSET_PATH).string() +
                           "; the tutorial shows no finger");
        return {};
    }
    return Parse(*text, engine::AssetStore::FullPath(ASSET_PATH).string());
}

TutorialTargets TutorialTargets::Parse(std::string_view text, std::string_view origin) {
    TutorialTargets result;
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // tested next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Fail(origin, "not a JSON object; the tutorial shows no finger");
        return result;
    }
    // A missing or bad finger node does not stop the targets from being read.
    if (const auto it = root.find("finger"); it != root.end())
        result.m_finger = ReadTarget(*it, "finger", origin);
    else
        Fail(origin, "no finger node");
    const auto targets = root.find("targets");
    if (targets == root.end() || !targets->is_object()) {
        Fail(origin, "no targets object");
        return result;
    }
    for (const auto& [name, entry] : targets->items()) {
        const auto point = PointNamed(name);
        if (!point) {
            // An unknown name is only warned about, and the remaining entries are still read.
            engine::Log::Warning(std::string(origin) + ": unknown finger point " + name + " ignored");
            continue;
        }
        result.m_targets[static_cast<std::size_t>(*point)] = ReadTarget(entry, name, origin);
    }
    // Reports only points absent from the file. One that is present but was refused also has an
    // empty slot, yet ReadTarget has already logged why.
    for (std::size_t i = 1; i < NAMES.size(); ++i)
        if (!result.m_targets[i] && !targets->contains(std::string(NAMES[i])))
            Fail(origin, "no target for " + std::string(NAMES[i]));
    return result;
}

const TutorialTarget* TutorialTargets::Find(FingerPoint point) const {
    const auto index = static_cast<std::size_t>(point);
    if (index == 0 || index >= m_targets.size() || !m_targets[index])
        return nullptr;
    // Points into this object's own table, so it is valid only while the object lives and is not
    // assigned over.
    return &*m_targets[index];
}
