// Copies of a template built from the fields an earlier copy read are the copies reading the fields
// again makes: the same mesh, colour and effect settings, a warning for every copy of a misspelt
// field, a material of its own for each transparent renderer, and a mesh made again once let go.
#include "TemplateFixture.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/MeshRenderer.h"

#include <utility>
#include <vector>

using namespace engine;

namespace {

// The fields are chosen so that reading them takes work: a text colour scaled by a brightness,
// bursts listed out of time order, and a child whose mesh is baked from parts. A copy that skipped
// one of these steps would differ.
const char* const LAMP = R"({"name": "Lamp", "components": [
    {"type": "MeshRenderer", "primitive": "sphere", "radius": 0.3, "color": "#E0C040", "brightness": 1.5},
    {"type": "ParticleEffect", "rate": 4, "bursts": [[0.5, 3], [0, 2]], "maxParticles": 12,
     "startColor": [1, 0.5, 0, 1], "coneAngle": 40, "loop": true}],
  "children": [{"name": "Glass", "components": [
    {"type": "MeshRenderer", "parts": [{"primitive": "box", "size": [0.1, 0.1, 0.1]}], "color": [0.5, 0.5, 1, 1]}]}]})";

// Bursts are turned into pairs of time and count so that whole lists can be compared, order
// included. The floats are compared exactly, because a copy must repeat the values and not just
// come near them. A setting added to ParticleSettings goes unchecked until it is added here too.
bool SameSettings(const ParticleSettings& a, const ParticleSettings& b) {
    const auto bursts = [](const ParticleSettings& s) {
        std::vector<std::pair<float, int>> out;
        for (const ParticleBurst& burst : s.bursts)
            out.emplace_back(burst.time, burst.count);
        return out;
    };
    return bursts(a) == bursts(b) && a.duration == b.duration && a.loop == b.loop &&
           a.playOnEnable == b.playOnEnable && a.rate == b.rate && a.lifetime == b.lifetime &&
           a.speed == b.speed && a.size == b.size && a.startColor == b.startColor &&
           a.endColor == b.endColor && a.endSize == b.endSize && a.gravity == b.gravity && a.drag == b.drag &&
           a.coneAngle == b.coneAngle && a.radius == b.radius && a.maxParticles == b.maxParticles &&
           a.worldSpace == b.worldSpace && a.realTime == b.realTime;
}

class SettledFieldsTest : public template_test::TemplateFixture {};

// One node is built from a template object held by the test and the others through the store, and
// the two ways must agree.
TEST_F(SettledFieldsTest, CopiesMatchACopyThatReadItsFieldsAfresh) {
    Write("Prefab/Lamp.json", LAMP);
    std::string error;
    auto parsed = ParseTemplate("Prefab/Lamp.json", LAMP, error);
    ASSERT_NE(parsed, nullptr) << error;
    const Template own = *parsed; // not the store's: its fields are read every time
    // This node lives through the whole loop and so keeps its meshes in use, which lets the copies
    // be compared with it by pointer.
    Node* fresh = store.Instantiate(own);
    ASSERT_NE(fresh, nullptr);
    // The first copy reads the store's template for the first time, and the later ones can reuse
    // what it read. All three have to match the fresh node.
    for (int copy = 0; copy < 3; ++copy) {
        SCOPED_TRACE(copy);
        Node* lamp = store.Instantiate("Prefab/Lamp");
        ASSERT_NE(lamp, nullptr);
        for (const char* path : {"", "Glass"}) {
            const auto* a = fresh->Find(path)->GetComponent<MeshRenderer>();
            const auto* b = lamp->Find(path)->GetComponent<MeshRenderer>();
            ASSERT_NE(b->GetMesh(), nullptr) << path;
            // Mesh and material must be the same objects, not equal ones. The material can be
            // shared because both renderers of the lamp are opaque.
            EXPECT_EQ(a->GetMesh(), b->GetMesh()) << path;
            EXPECT_EQ(a->Color(), b->Color()) << path;
            EXPECT_EQ(a->GetMaterial(), b->GetMaterial()) << path;
        }
        const auto* freshFx = fresh->GetComponent<ParticleEffect>();
        const auto* fx = lamp->GetComponent<ParticleEffect>();
        ASSERT_NE(freshFx, nullptr);
        ASSERT_NE(fx, nullptr);
        EXPECT_TRUE(SameSettings(freshFx->Settings(), fx->Settings()));
        ASSERT_EQ(fx->Settings().bursts.size(), 2u);
        // The template lists the burst at 0.5 before the one at 0, so finding time 0 first shows
        // that the list was sorted.
        EXPECT_EQ(fx->Settings().bursts[0].time, 0.0f) << "bursts in time order";
        // 0xE0 is 224, so red is 224 / 255 * 1.5, about 1.318. Brightness multiplies the colour,
        // and the result is not cut off at 1.
        EXPECT_NEAR(lamp->GetComponent<MeshRenderer>()->Color().r, 0xE0 / 255.0f * 1.5f, 1e-5f);
    }
}

// Copies that reuse fields already read must still repeat the warnings that reading gave, or the
// later ones would hide the mistake.
TEST_F(SettledFieldsTest, EveryCopyWarnsOfAMisspeltField) {
    Write("Prefab/Odd.json", R"({"name": "Odd", "components": [
        {"type": "MeshRenderer", "primitive": "box", "colour": "#FF0000"},
        {"type": "ParticleEffect", "rte": 3}]})");
    LogCapture log;
    for (int copy = 0; copy < 3; ++copy)
        ASSERT_NE(store.Instantiate("Prefab/Odd"), nullptr);
    // One capture spans all three copies, so a warning given just on the first read would count 1
    // here.
    EXPECT_EQ(log.Count(LogLevel::Warning, "unknown field 'colour' ignored"), 3u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "unknown field 'rte' ignored"), 3u);
}

// Opaque renderers share a material, as the test above expects, but a transparent one may be faded
// by itself and so needs its own.
TEST_F(SettledFieldsTest, EachTransparentRendererHasItsOwnMaterial) {
    Write("Prefab/Glass.json", R"({"name": "Glass", "components": [
        {"type": "MeshRenderer", "primitive": "box", "transparent": true}]})");
    Node* a = store.Instantiate("Prefab/Glass");
    Node* b = store.Instantiate("Prefab/Glass");
    const auto& first = a->GetComponent<MeshRenderer>()->GetMaterial();
    const auto& second = b->GetComponent<MeshRenderer>()->GetMaterial();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "one copy's fade must not fade the other";
}

// What is remembered from the first copy must not count on its meshes still being there.
TEST_F(SettledFieldsTest, AMeshLetGoIsMadeAgainForTheNextCopy) {
    Write("Prefab/Lamp.json", LAMP);
    Node* first = store.Instantiate("Prefab/Lamp");
    ASSERT_NE(first, nullptr);
    // The node goes at once, with no frame needed, so the next copy is built after its meshes have
    // lost their user.
    first->DestroyImmediate(); // nobody shows its meshes any more
    Node* second = store.Instantiate("Prefab/Lamp");
    ASSERT_NE(second, nullptr);
    // Only a mesh being there is asked for. Comparing with the old pointer would prove nothing,
    // since a new mesh may land at the same address. The lamp covers a primitive and its child a
    // baked mesh.
    EXPECT_NE(second->GetComponent<MeshRenderer>()->GetMesh(), nullptr);
    EXPECT_NE(second->Find("Glass")->GetComponent<MeshRenderer>()->GetMesh(), nullptr);
}

} // namespace
