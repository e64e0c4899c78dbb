#pragma once
// A CPU particle effect on a node: chips, coins, sparkles. Particles are born at the node (inside a
// sphere of `radius`), fly out in a cone around the node's forward direction (+z), fall with
// `gravity`, slow with `drag`, and fade from startColor to endColor and from their start size to
// endSize × it over their lifetime. Emission is a steady rate plus bursts at set times of each pass;
// an effect plays once (then its particles die out) or loops until stopped.
//
// Nothing is drawn here: a renderer walks LiveEffects() and draws each effect's Particles(), in
// world space or, when !WorldSpace(), relative to the effect's node.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;
class FieldReader;

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.1f;
    float startSize = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

struct ParticleBurst {
    float time = 0.0f; // seconds into each pass
    int count = 0;
};

struct ParticleSettings {
    float duration = 1.0f; // one pass
    bool loop = false;
    bool playOnEnable = false;
    float rate = 0.0f; // particles per second while playing
    std::vector<ParticleBurst> bursts;
    glm::vec2 lifetime{1.0f, 1.0f}; // min, max seconds
    glm::vec2 speed{1.0f, 1.0f};
    glm::vec2 size{0.1f, 0.1f};
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSize = 1.0f; // size at death over size at birth
    glm::vec3 gravity{0.0f};
    float drag = 0.0f;       // fraction of speed lost per second
    float coneAngle = 25.0f; // degrees from the forward direction
    float radius = 0.0f;
    int maxParticles = 64;
    bool worldSpace = true;
    bool realTime = false;
};

class ParticleEffect : public Component {
public:
    ParticleEffect();
    ~ParticleEffect() override;

    ParticleSettings& Settings() { return m_settings; }
    const ParticleSettings& Settings() const { return m_settings; }
    void SetSettings(const ParticleSettings& settings);

    // Starts a pass from the beginning (bursts at 0 fire on the next step), keeping living particles.
    void Play();
    // Stops emitting; living particles finish their lives unless clear.
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    // Spawns count particles now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return m_playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    void SetWorldPosition(const glm::vec3& position);

    const std::vector<Particle>& Particles() const { return m_particles; }
    bool WorldSpace() const { return m_settings.worldSpace; }
    // Advance by `seconds` (Update calls it with the frame time).
    void Simulate(float seconds);

    // Every effect that exists, in creation order, for the renderer.
    static const std::vector<ParticleEffect*>& LiveEffects();

    // Template fields: the ParticleSettings names (see assets/README.md).
    void ReadFields(FieldReader& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Spawn();

    ParticleSettings m_settings;
    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_elapsed = 0.0f; // into the current pass
    float m_rateCarry = 0.0f;
    size_t m_nextBurst = 0;
};

// Registers "ParticleEffect" for templates.
void RegisterFxComponents(ComponentRegistry& registry);

} // namespace engine
