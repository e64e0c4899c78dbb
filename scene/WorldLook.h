#pragma once
// How each world looks, from "Prefab/Factory/Worlds.json": keyed by the world's name in world.txt,
// the ground tint and the sky and fog colours. The trees' own shapes and colours are variants in
// the tree templates, named like the worlds.

#include "engine/render/RenderSettings.h"

#include <glm/glm.hpp>
#include <map>
#include <string>

struct WorldLook {
    std::string name; // the world's name, also the name of the tree variants
    glm::vec4 ground{0.42f, 0.56f, 0.31f, 1.0f};
    glm::vec3 sky{0.61f, 0.79f, 0.91f};
    glm::vec3 fog{0.72f, 0.85f, 0.91f};

    // The light and fog of the factory scene in this world.
    engine::RenderSettings Settings() const;
};

class WorldLooks {
public:
    static constexpr const char* PATH = "Prefab/Factory/Worlds.json";

    // The look of the current world (FactoryMgr.RefWorld); the first look when that world has none.
    static const WorldLook& Current();
    static const WorldLook& Get(const std::string& worldName);
    // Reads the file again (tests point the assets folder elsewhere).
    static void Reload();

private:
    static std::map<std::string, WorldLook>& Table();
    static bool& Loaded();
};
