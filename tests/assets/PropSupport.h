#pragma once
// Shared by the prop tests: the shipped prop templates, where their meshes reach and which colours
// they show.

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace props_test {

// Floor index → the machine's main colour (0 unused).
inline const std::array<const char*, 11> MACHINE_COLOURS = {"",        "#C0392B", "#E67E22", "#F1C40F",
                                                            "#8E5A3C", "#27AE60", "#16A085", "#2980B9",
                                                            "#8E44AD", "#ECF0F1", "#7F8C8D"};

// Station and truck layer heights by modelID: an item taller than its layer pokes into the next.
inline const std::array<float, 11> LAYER_HEIGHTS = {0.4f, 0.25f, 0.4f, 0.4f,  0.2f, 0.55f,
                                                    0.4f, 0.4f,  0.4f, 0.55f, 0.3f};

inline glm::vec4 Hex(const std::string& hex) {
    const auto byte = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0f; };
    return {byte(1), byte(3), byte(5), 1.0f};
}

inline bool SameColour(const glm::vec4& a, const glm::vec4& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(0.01f)));
}

struct Box3 {
    glm::vec3 min{1e9f};
    glm::vec3 max{-1e9f};
    bool Empty() const { return min.x > max.x; }
};

// The world-space box around every mesh drawn under `root` (active ones only), in root's frame.
inline Box3 MeshBounds(const engine::Node& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    const glm::mat4 toRoot = root.WorldToLocalMatrix();
    Box3 box;
    for (engine::MeshRenderer* r : renderers) {
        if (!r->GetMesh() || !r->GetNode()->ActiveInHierarchy())
            continue;
        const glm::mat4 m = toRoot * r->GetNode()->WorldMatrix();
        for (const engine::MeshVertex& v : r->GetMesh()->Vertices()) {
            const glm::vec3 p = glm::vec3(m * glm::vec4(v.position, 1.0f));
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
    }
    return box;
}

inline std::vector<glm::vec4> Colours(const engine::Node& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    std::vector<glm::vec4> colours;
    for (engine::MeshRenderer* r : renderers)
        if (r->GetNode()->ActiveInHierarchy())
            colours.push_back(r->Color());
    return colours;
}

} // namespace props_test
