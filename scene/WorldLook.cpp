/*
 * Reads the table of world looks from JSON on the first lookup and answers by world name. A bad
 * entry keeps its name with the default colours, and an unknown name gets the first look in the
 * table, so a lookup always has something to return. Settings turns a look into render settings,
 * where only the sky and fog colours differ between worlds.
 */
#include "scene/WorldLook.h"

#include "config/RefWorld.h"
#include "economy/FactoryMgr.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace {

// Takes exactly "#RRGGBB" in either letter case: "#FF8000" becomes 255, 128, 0 and then about
// (1.0, 0.5, 0.0). out is written only on success.
bool ReadHex(const nlohmann::json& value, glm::vec3& out) {
    if (!value.is_string())
        return false;
    const std::string text = value.get<std::string>();
    if (text.size() != 7 || text[0] != '#')
        return false;
    unsigned rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        rgb = rgb * 16 + static_cast<unsigned>(digit);
    }
    out = glm::vec3(static_cast<float>((rgb >> 16) & 255), static_cast<float>((rgb >> 8) & 255),
                    static_cast<float>(rgb & 255)) /
          255.0f;
    return true;
}

const WorldLook& Fallback() {
    static const WorldLook look{"Pine Forest"};
    return look;
}

} // namespace

engine::RenderSettings WorldLook::Settings() const {
    engine::RenderSettings settings;
    settings.clearColor = glm::vec4(sky, 1.0f);
    settings.fogColor = fog;
    settings.fogStart = 45.0f;
    settings.fogEnd = 125.0f;
    // Warm key light from the upper left, cool ambient.
    settings.lightDirection = glm::normalize(glm::vec3(0.45f, -1.0f, -0.35f));
    settings.lightColor = {0.78f, 0.72f, 0.60f};
    settings.ambientColor = {0.46f, 0.50f, 0.56f};
    return settings;
}

std::map<std::string, WorldLook>& WorldLooks::Table() {
    static std::map<std::string, WorldLook> table;
    return table;
}

bool& WorldLooks::Loaded() {
    static bool loaded = false;
    return loaded;
}

void WorldLooks::Reload() {
    // Set before reading, so a missing or broken file is reported once and not read again on every
    // Get.
    Loaded() = true;
    auto& table = Table();
    // References handed out by Get point into this table and end here, so none may be held across
    // a Reload.
    table.clear();
    const std::optional<std::string> text = engine::AssetStore::ReadText(PATH);
    if (!text) {
        engine::Log::Error(std::string(PATH) +
                           ": the world looks are missing; every world looks like the first");
        return;
    }
    // With exceptions switched off, malformed text gives a discarded value, which the object test
    // below turns away.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object()) {
        engine::Log::Error(std::string(PATH) +
                           ": not a JSON object of world looks; every world looks like the first");
        return;
    }
    for (auto it = document.begin(); it != document.end(); ++it) {
        WorldLook look;
        look.name = it.key();
        const nlohmann::json& entry = it.value();
        glm::vec3 ground(look.ground);
        bool ok = entry.is_object();
        ok = ok && entry.contains("ground") && ReadHex(entry["ground"], ground);
        ok = ok && entry.contains("sky") && ReadHex(entry["sky"], look.sky);
        ok = ok && entry.contains("fog") && ReadHex(entry["fog"], look.fog);
        if (!ok) {
            engine::Log::Error(
                std::string(PATH) + ": " + it.key() +
                ": needs \"ground\", \"sky\" and \"fog\" as \"#RRGGBB\"; the default look is used");
            // Starts afresh, because a good "sky" may already be stored when "fog" turns out bad,
            // and half an entry must not stay.
            look = WorldLook{it.key()};
        } else {
            look.ground = glm::vec4(ground, 1.0f);
        }
        table[it.key()] = look;
    }
}

const WorldLook& WorldLooks::Get(const std::string& worldName) {
    if (!Loaded())
        Reload();
    const auto& table = Table();
    if (auto it = table.find(worldName); it != table.end())
        return it->second;
    // The map is sorted by name, so the first look is the alphabetically first one, not the first
    // in the file. Fallback serves only an empty table.
    return table.empty() ? Fallback() : table.begin()->second;
}

const WorldLook& WorldLooks::Current() {
    const RefWorld* world = FactoryMgr::Instance().RefWorld;
    return Get(world ? world->WorldName : std::string());
}
