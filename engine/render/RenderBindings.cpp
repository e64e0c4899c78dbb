// Template fields of mesh renderers (a primitive shape) and cameras.
#include "engine/render/RenderBindings.h"

#include "engine/assets/FieldReader.h"
#include "engine/assets/SettledFields.h"
#include "engine/assets/Template.h"
#include "engine/core/LeftAtExit.h"
#include "engine/core/NumberText.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Euler.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

constexpr float ANY = std::numeric_limits<float>::max();
constexpr float TINY = 1e-4f;

enum class Primitive { Box, Cylinder, Cone, Sphere, Capsule, Plane };

// Every instance of a template shows the same mesh, so copies batch into one instanced draw and
// a forest of one kind of tree holds one mesh. The colour stays on the renderer for the same
// reason. Meshes nobody shows any more are let go.
class MeshCache {
public:
    MeshPtr Find(const std::string& key) const {
        auto it = m_meshes.find(key);
        return it != m_meshes.end() ? it->second.lock() : nullptr;
    }
    template <class Make> MeshPtr Get(const std::string& key, Make&& make) {
        if (MeshPtr mesh = Find(key))
            return mesh;
        if (++m_insertions % 64 == 0)
            std::erase_if(m_meshes, [](const auto& entry) { return entry.second.expired(); });
        MeshPtr mesh = make();
        m_meshes[key] = mesh;
        return mesh;
    }

private:
    std::map<std::string, std::weak_ptr<Mesh>> m_meshes;
    size_t m_insertions = 0;
};

MeshCache& Meshes() {
    static LeftAtExit<MeshCache> cache;
    return *cache;
}

// The merged mesh of a "parts" array, by the array's address and a copy of it. An array inside a
// parsed template seen again with no parsed template freed meanwhile is the same array: the copy
// need not be compared (that comparison, once per tree, was a good part of a forest's boot).
class PartsCache {
public:
    MeshPtr Find(const nlohmann::json& parts) const {
        auto it = m_entries.find(&parts);
        if (it == m_entries.end())
            return nullptr;
        const Entry& entry = it->second;
        const bool same =
            entry.parsed && ParsedFieldsScope::Active() && entry.freedWhenSeen == ParsedTemplatesFreed();
        if (!same && entry.parts != parts)
            return nullptr;
        return entry.mesh.lock();
    }
    void Remember(const nlohmann::json& parts, const MeshPtr& mesh) {
        if (++m_insertions % 64 == 0)
            std::erase_if(m_entries, [](const auto& entry) { return entry.second.mesh.expired(); });
        m_entries[&parts] = {parts, mesh, ParsedFieldsScope::Active(), ParsedTemplatesFreed()};
    }

private:
    struct Entry {
        nlohmann::json parts;
        std::weak_ptr<Mesh> mesh;
        bool parsed = false;        // read from a parsed template's fields
        uint64_t freedWhenSeen = 0; // ParsedTemplatesFreed() then
    };
    std::unordered_map<const nlohmann::json*, Entry> m_entries;
    size_t m_insertions = 0;
};

PartsCache& RecentParts(bool far) {
    static LeftAtExit<PartsCache> near, farther;
    return far ? *farther : *near;
}

// What a renderer took from clean fields: its mesh (let go like any other; a renderer made after
// that reads its fields again) and its colour.
struct SettledRenderer {
    std::weak_ptr<Mesh> mesh;
    bool hasMesh = false;
    std::weak_ptr<Mesh> farMesh;
    bool hasFarMesh = false;
    float farDistance = 0.0f;
    glm::vec4 color{1.0f};
};

SettledFields<SettledRenderer>& Settled() {
    static SettledFields<SettledRenderer> cache;
    return cache;
}

std::string Key(std::initializer_list<double> values) {
    std::string key;
    for (double v : values)
        key += FormatShortest(v) + ",";
    return key;
}

std::string StyleKey(const PrimitiveStyle& s) {
    std::string key = Key({s.color.r, s.color.g, s.color.b, s.color.a, s.flat ? 1.0 : 0.0, s.faceShade,
                           static_cast<double>(s.seed)});
    if (s.topColor)
        key += "top" + Key({s.topColor->r, s.topColor->g, s.topColor->b, s.topColor->a});
    return key;
}

bool ReadStyle(FieldReader& f, PrimitiveStyle& style) {
    if (const nlohmann::json* gradient = f.Get("gradient")) {
        // Read through a scratch reader so each end is checked as a colour.
        nlohmann::json ends = {{"bottom", nullptr}, {"top", nullptr}};
        if (gradient->is_array() && gradient->size() == 2) {
            ends["bottom"] = (*gradient)[0];
            ends["top"] = (*gradient)[1];
            FieldReader scratch(ends);
            glm::vec4 bottom, top;
            if (scratch.ReadColor("bottom", bottom) && scratch.ReadColor("top", top)) {
                style.color = bottom;
                style.topColor = top;
            } else {
                f.Fail("gradient", "must be [bottom colour, top colour]");
            }
        } else {
            f.Fail("gradient", "must be [bottom colour, top colour]");
        }
    }
    f.Read("flat", style.flat);
    f.Read("faceShade", style.faceShade, 0.0f, 1.0f);
    int seed = 1;
    if (f.Read("seed", seed, 0, std::numeric_limits<int>::max()))
        style.seed = static_cast<uint32_t>(seed);
    return !f.Failed();
}

// The mesh of `key` made before, else one that `make` builds when it is first drawn (see Mesh), so
// `make` owns what it uses.
template <class Make> MeshPtr Shape(const std::string& key, const char* name, Make make) {
    return Meshes().Get(
        key, [&] { return std::make_shared<Mesh>(name, std::function<MeshPtr()>(std::move(make))); });
}

// A far copy keeps about two thirds of the segments and rings, an even count staying even and an
// odd one odd (so a sphere keeps its widths and its equator); never fewer than `least`.
int FarCount(int count, int least) {
    int kept = (count * 2 + 2) / 3;
    if ((count - kept) % 2 != 0)
        --kept;
    return kept >= least ? kept : count;
}

// `far`: the cheaper mesh a renderer draws from its far distance on.
MeshPtr ReadPrimitive(FieldReader& f, Primitive kind, PrimitiveStyle style = {}, bool far = false) {
    if (!ReadStyle(f, style))
        return nullptr;
    const std::string styleKey = StyleKey(style);
    float radius = 0.5f, height = kind == Primitive::Capsule ? 2.0f : 1.0f;
    int segments = kind == Primitive::Sphere || kind == Primitive::Capsule ? 10 : 8, rings = 6;
    const bool round = kind != Primitive::Box && kind != Primitive::Plane;
    if (round) {
        f.Read("radius", radius, TINY, ANY);
        f.Read("segments", segments, 3, 256);
    }
    if (kind == Primitive::Cylinder || kind == Primitive::Cone || kind == Primitive::Capsule)
        f.Read("height", height, TINY, ANY);
    if (kind == Primitive::Sphere || kind == Primitive::Capsule)
        f.Read("rings", rings, 2, 256);
    if (kind == Primitive::Capsule && height < 2.0f * radius && !f.Failed())
        f.Fail("height", "must be at least twice the 'radius' (caps included)");
    if (f.Failed())
        return nullptr;
    if (far) {
        const bool sphere = kind == Primitive::Sphere || kind == Primitive::Capsule;
        segments = FarCount(segments, sphere ? 4 : 3);
        rings = FarCount(rings, 2);
    }

    switch (kind) {
    case Primitive::Box: {
        glm::vec3 size(1.0f);
        if (f.Read("size", size) && !(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
            f.Fail("size", "must be above 0 on every axis");
        if (f.Failed())
            return nullptr;
        return Shape("box:" + Key({size.x, size.y, size.z}) + styleKey, "Box",
                     [=] { return primitives::Box(size, style); });
    }
    case Primitive::Plane: {
        glm::vec2 size(1.0f);
        int divisions = 1;
        if (f.Read("size", size) && !(size.x > 0.0f && size.y > 0.0f))
            f.Fail("size", "must be [width, depth] above 0");
        f.Read("divisions", divisions, 1, 256);
        if (f.Failed())
            return nullptr;
        return Shape("plane:" + Key({size.x, size.y, static_cast<double>(divisions)}) + styleKey, "Plane",
                     [=] { return primitives::Plane(size.x, size.y, divisions, style); });
    }
    case Primitive::Cylinder:
        return Shape("cylinder:" + Key({radius, height, static_cast<double>(segments)}) + styleKey,
                     "Cylinder", [=] { return primitives::Cylinder(radius, height, segments, style); });
    case Primitive::Cone:
        return Shape("cone:" + Key({radius, height, static_cast<double>(segments)}) + styleKey, "Cone",
                     [=] { return primitives::Cone(radius, height, segments, style); });
    case Primitive::Sphere:
        return Shape("sphere:" + Key({radius, static_cast<double>(segments), static_cast<double>(rings)}) +
                         styleKey,
                     "Sphere", [=] { return primitives::Sphere(radius, segments, rings, style); });
    case Primitive::Capsule:
        return Shape(
            "capsule:" + Key({radius, height, static_cast<double>(segments), static_cast<double>(rings)}) +
                styleKey,
            "Capsule", [=] { return primitives::Capsule(radius, height, segments, rings, style); });
    }
    return nullptr;
}

bool ReadKind(FieldReader& f, Primitive& kind) {
    return f.ReadEnum<Primitive>("primitive", kind,
                                 {{"box", Primitive::Box},
                                  {"cylinder", Primitive::Cylinder},
                                  {"cone", Primitive::Cone},
                                  {"sphere", Primitive::Sphere},
                                  {"capsule", Primitive::Capsule},
                                  {"plane", Primitive::Plane}});
}

// Several primitives placed in the node's frame and baked into one mesh with their own colours:
// a tree of trunk and crowns draws as one instance, and every tree of the template shares it.
MeshPtr ReadParts(FieldReader& f, const nlohmann::json& parts, bool far = false) {
    if (!parts.is_array() || parts.empty()) {
        f.Fail("parts", "must be a non-empty array of primitives");
        return nullptr;
    }
    // The same parts were read, checked and merged for an earlier copy: its parts' own meshes are
    // gone, and rebuilding them (or even writing out the key) for every tree of a forest would
    // dominate the boot. A template is read from the same JSON each time, so its address finds the
    // mesh; the comparison makes a new JSON at a reused address miss.
    if (MeshPtr merged = RecentParts(far).Find(parts))
        return merged;
    const std::string key = (far ? "far parts:" : "parts:") + parts.dump();
    if (MeshPtr merged = Meshes().Find(key)) {
        RecentParts(far).Remember(parts, merged);
        return merged;
    }
    std::vector<std::pair<MeshPtr, glm::mat4>> placed;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string where = "parts[" + std::to_string(i) + "]";
        if (!parts[i].is_object()) {
            f.Fail("parts", where + " must be an object");
            return nullptr;
        }
        FieldReader p(parts[i]);
        Primitive kind = Primitive::Box;
        if (!ReadKind(p, kind) && !p.Failed())
            p.Fail("primitive", "is required");
        PrimitiveStyle style;
        p.ReadColor("color", style.color);
        glm::vec3 position(0.0f), rotation(0.0f), scale(1.0f);
        p.Read("position", position);
        p.Read("rotation", rotation);
        if (const nlohmann::json* given = p.Get("scale"); given && given->is_number()) {
            float uniform = 1.0f;
            if (p.Read("scale", uniform, TINY, ANY))
                scale = glm::vec3(uniform);
        } else {
            p.Read("scale", scale);
        }
        MeshPtr mesh = p.Failed() ? nullptr : ReadPrimitive(p, kind, style, far);
        const std::string problem = p.Finish();
        if (!problem.empty() || !mesh) {
            f.Fail("parts", where + ": " + (problem.empty() ? "no mesh" : problem));
            return nullptr;
        }
        const glm::mat4 transform = glm::translate(glm::mat4(1.0f), position) *
                                    glm::mat4_cast(QuatFromEulerDegrees(rotation)) *
                                    glm::scale(glm::mat4(1.0f), scale);
        placed.emplace_back(std::move(mesh), transform);
    }
    MeshPtr merged = Shape(key, "parts", [placed] { return primitives::Merge("parts", placed); });
    RecentParts(far).Remember(parts, merged);
    return merged;
}

void ReadMeshRenderer(MeshRenderer& renderer, FieldReader& f) {
    Primitive kind = Primitive::Box;
    float farDistance = 0.0f;
    const bool hasFar = f.Read("farDistance", farDistance, TINY, ANY);
    if (const nlohmann::json* parts = f.Get("parts")) {
        if (f.Has("primitive"))
            f.Fail("parts", "stands instead of 'primitive', not beside it");
        else if (MeshPtr mesh = ReadParts(f, *parts))
            renderer.SetMesh(std::move(mesh));
        if (hasFar && renderer.GetMesh())
            renderer.SetFarMesh(ReadParts(f, *parts, true), farDistance);
    } else if (ReadKind(f, kind)) {
        if (MeshPtr mesh = ReadPrimitive(f, kind))
            renderer.SetMesh(std::move(mesh));
        if (hasFar && renderer.GetMesh())
            renderer.SetFarMesh(ReadPrimitive(f, kind, {}, true), farDistance);
    } else if (hasFar && !f.Failed()) {
        f.Fail("farDistance", "needs 'parts' or 'primitive' to make the far mesh of");
    }
    // A shape with nothing to leave out (a box) draws its own mesh at every distance.
    if (renderer.FarMesh() == renderer.GetMesh())
        renderer.SetFarMesh(nullptr, 0.0f);
    glm::vec4 color;
    if (f.ReadColor("color", color))
        renderer.SetColor(color);
    // Above one the part is brighter than its light makes it: gold and lamps glint.
    float brightness = 1.0f;
    if (f.Read("brightness", brightness, 0.0f, 4.0f)) {
        const glm::vec4 c = renderer.Color();
        renderer.SetColor({glm::vec3(c) * brightness, c.a});
    }
    bool transparent = false;
    if (f.Read("transparent", transparent) && transparent) {
        auto material = MakeMaterial(glm::vec4(1.0f), "transparent");
        material->transparent = true;
        renderer.SetMaterial(std::move(material));
    }
}

void ReadCamera(Camera& camera, FieldReader& f) {
    float fov = 60.0f;
    if (f.Read("fieldOfView", fov, 1.0f, 179.0f))
        camera.SetFieldOfView(fov);
    bool orthographic = false;
    if (f.Read("orthographic", orthographic))
        camera.SetOrthographic(orthographic);
    float size = 5.0f;
    if (f.Read("orthographicSize", size, TINY, ANY))
        camera.SetOrthographicSize(size);
    float nearClip = camera.NearClip(), farClip = camera.FarClip();
    const bool hasNear = f.Read("nearClip", nearClip, TINY, ANY);
    const bool hasFar = f.Read("farClip", farClip, TINY, ANY);
    if ((hasNear || hasFar) && !f.Failed()) {
        if (nearClip < farClip)
            camera.SetClipPlanes(nearClip, farClip);
        else
            f.Fail(hasNear ? "nearClip" : "farClip", "must leave 'nearClip' below 'farClip'");
    }
}

} // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register("MeshRenderer", [](Node& node, const nlohmann::json& fields) {
        auto* renderer = node.AddComponent<MeshRenderer>();
        if (const SettledRenderer* settled = Settled().Find(fields)) {
            MeshPtr mesh = settled->hasMesh ? settled->mesh.lock() : nullptr;
            MeshPtr far = settled->hasFarMesh ? settled->farMesh.lock() : nullptr;
            if ((mesh || !settled->hasMesh) && (far || !settled->hasFarMesh)) {
                renderer->SetMesh(std::move(mesh));
                renderer->SetFarMesh(std::move(far), settled->farDistance);
                renderer->SetColor(settled->color);
                return ComponentResult::Ok(renderer);
            }
        }
        FieldReader reader(fields);
        ReadMeshRenderer(*renderer, reader);
        const bool clean = reader.AllRead() && !reader.Failed() && !renderer->GetMaterial();
        ComponentResult result = reader.Result(renderer);
        if (clean && result.error.empty())
            Settled().Remember(fields, {renderer->GetMesh(), renderer->GetMesh() != nullptr, renderer->FarMesh(),
                                        renderer->FarMesh() != nullptr, renderer->FarDistance(),
                                        renderer->Color()});
        return result;
    });
    RegisterWithFields<Camera>(registry, "Camera", ReadCamera);
}

} // namespace engine
