/*
 * Simulates particles on the CPU. Update passes the frame's time to Simulate, which ages and moves
 * the living, then emits the bursts and the steady rate that fell due; births go through Spawn,
 * which holds the budget. Play rewinds the emission clock and Stop ends emission, while living
 * particles run on unless cleared. Constructor and destructor keep a process-wide list of the
 * effects. RegisterFxComponents builds effects from template fields and reuses settings that were
 * read cleanly before.
 */
#include "engine/fx/ParticleEffect.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/SettledFields.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>

namespace engine {
namespace {

std::vector<ParticleEffect*>& Registry() {
    static std::vector<ParticleEffect*> effects;
    return effects;
}

// The ends may come in either order. Equal ends draw nothing, so a fixed value does not advance
// the shared random sequence.
float Between(const glm::vec2& range) {
    const float lo = std::min(range.x, range.y), hi = std::max(range.x, range.y);
    return lo == hi ? lo : Random::Shared().Range(lo, hi);
}

// Simulate walks the bursts with one index and stops at the first that is not due, so they must be
// in time order. Bursts at the same time keep their given order.
void SortBursts(std::vector<ParticleBurst>& bursts) {
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

} // namespace

// The particle budget is reserved on the first spawn: most effects of a forest never emit, and
// reserving for each at boot was a good part of building the trees.
ParticleEffect::ParticleEffect() {
    Registry().push_back(this);
}

ParticleEffect::~ParticleEffect() {
    // Each effect is listed once; the newest go first at teardown, so look from the back.
    auto& all = Registry();
    // A reverse iterator's base() lies one element further on, so std::next(it).base() is the
    // forward iterator to the element found.
    if (auto it = std::find(all.rbegin(), all.rend(), this); it != all.rend())
        all.erase(std::next(it).base());
}

const std::vector<ParticleEffect*>& ParticleEffect::LiveEffects() {
    return Registry();
}

void ParticleEffect::SetSettings(const ParticleSettings& settings) {
    m_settings = settings;
    // A negative budget would turn into a huge size_t in the casts below.
    m_settings.maxParticles = std::max(0, m_settings.maxParticles);
    m_settings.duration = std::max(0.0f, m_settings.duration);
    SortBursts(m_settings.bursts);
    // No capacity means nothing has spawned yet; the reservation is then left to Spawn.
    if (m_particles.capacity() > 0)
        m_particles.reserve(static_cast<size_t>(m_settings.maxParticles));
    if (m_particles.size() > static_cast<size_t>(m_settings.maxParticles))
        m_particles.resize(static_cast<size_t>(m_settings.maxParticles));
}

// Restarts the clock, the rate's carry and the bursts; particles already alive stay.
void ParticleEffect::Play() {
    m_playing = true;
    m_elapsed = 0.0f;
    m_rateCarry = 0.0f;
    m_nextBurst = 0;
}

void ParticleEffect::Stop(bool clear) {
    m_playing = false;
    if (clear)
        m_particles.clear();
}

void ParticleEffect::SetWorldPosition(const glm::vec3& position) {
    if (Node* node = GetNode())
        node->SetPosition(position);
}

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleEffect::Spawn() {
    if (m_particles.size() >= static_cast<size_t>(m_settings.maxParticles))
        return; // full: the effect stays within its budget
    if (m_particles.capacity() == 0)
        m_particles.reserve(static_cast<size_t>(m_settings.maxParticles));
    Random& random = Random::Shared();
    const Node* node = GetNode();
    // A direction within the cone around +z, then into the node's frame.
    const float maxAngle = glm::radians(std::clamp(m_settings.coneAngle, 0.0f, 180.0f));
    // Draws the cosine evenly, which spreads directions evenly over the cone's solid angle. At 90
    // degrees a draw of 0.5 gives acos(0.5) = 60 degrees; drawing the angle itself would give 45
    // and crowd the axis.
    const float polar = std::acos(1.0f - random.Value() * (1.0f - std::cos(maxAngle)));
    const float azimuth = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    glm::vec3 direction(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                        std::cos(polar));
    glm::vec3 offset(0.0f);
    if (m_settings.radius > 0.0f) {
        // Draws points in a cube until one lies in the unit sphere. Eight tries bound the work;
        // after eight misses the last point stands.
        for (int attempt = 0; attempt < 8; ++attempt) {
            offset =
                glm::vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
            if (glm::dot(offset, offset) <= 1.0f)
                break;
        }
        offset *= m_settings.radius;
    }
    Particle p;
    // World-space particles take the node's pose once, at birth, and do not follow it later. The
    // others stay in the node's own frame.
    if (m_settings.worldSpace && node) {
        direction = node->Rotation() * direction;
        offset = node->Rotation() * offset;
        p.position = node->Position() + offset;
    } else {
        p.position = offset;
    }
    p.velocity = direction * Between(m_settings.speed);
    p.startSize = p.size = Between(m_settings.size);
    // The floor keeps the division by lifetime in Simulate defined.
    p.lifetime = std::max(1e-3f, Between(m_settings.lifetime));
    p.color = m_settings.startColor;
    m_particles.push_back(p);
}

void ParticleEffect::Simulate(float seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0.0f))
        return;
    // Age the living first, so particles born in this step start at age 0.
    const float keep = std::max(0.0f, 1.0f - m_settings.drag * seconds);
    // The last particle fills a dead one's slot, so `i` stays put to give it its turn. Particle
    // order is not kept.
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        // `keep` is the share of velocity left after drag: drag 2 over 0.1 s leaves 0.8. Its floor
        // of 0 stops a long step from reversing the motion.
        p.velocity = (p.velocity + m_settings.gravity * seconds) * keep;
        p.position += p.velocity * seconds;
        const float f = p.age / p.lifetime;
        p.color = m_settings.startColor * (1.0f - f) + m_settings.endColor * f;
        // endSize is a factor on the start size: start 2, endSize 0.5 and half the lifetime give 2
        // * (0.5 + 0.25) = 1.5.
        p.size = p.startSize * ((1.0f - f) + m_settings.endSize * f);
        ++i;
    }
    if (!m_playing)
        return;
    float remaining = seconds;
    // Splits the step where a pass ends. With duration 1, elapsed 0.75 and 0.5 s to run, a looping
    // effect does 0.25 s, rewinds, then does the other 0.25 s.
    while (m_playing && remaining > 0.0f) {
        const float passLeft = m_settings.duration - m_elapsed;
        const float step = std::min(remaining, std::max(0.0f, passLeft));
        const float end = m_elapsed + step;
        // The end counts as due, so a burst at time 0 fires in the first step and one at exactly
        // the duration still fires.
        while (m_nextBurst < m_settings.bursts.size() && m_settings.bursts[m_nextBurst].time <= end) {
            Emit(m_settings.bursts[m_nextBurst].count);
            ++m_nextBurst;
        }
        // The fraction carries over: rate 10 over 0.25 s makes 2.5, so 2 spawn now and 0.5 waits
        // for the next step.
        m_rateCarry += m_settings.rate * step;
        const int due = static_cast<int>(m_rateCarry);
        m_rateCarry -= static_cast<float>(due);
        Emit(due);
        m_elapsed = end;
        remaining -= step;
        if (m_elapsed >= m_settings.duration) {
            // A pass of zero length uses up no time, so looping it would never end; it stops after
            // its bursts at time 0.
            if (!m_settings.loop || m_settings.duration <= 0.0f) {
                m_playing = false;
                break;
            }
            m_elapsed = 0.0f;
            m_nextBurst = 0;
            if (remaining <= 0.0f)
                break;
        }
    }
}

void ParticleEffect::OnEnable() {
    if (m_settings.playOnEnable)
        Play();
}

// Clears the living too, so an effect enabled again starts empty.
void ParticleEffect::OnDisable() {
    Stop(true);
}

void ParticleEffect::Update() {
    Simulate(m_settings.realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleEffect::ReadFields(FieldReader& f) {
    constexpr float ANY = std::numeric_limits<float>::max();
    // Read into a local, so a failed read leaves the effect's settings as they were.
    ParticleSettings s;
    f.Read("duration", s.duration, 0.0f, ANY);
    f.Read("loop", s.loop);
    f.Read("playOnEnable", s.playOnEnable);
    f.Read("rate", s.rate, 0.0f, ANY);
    if (const nlohmann::json* bursts = f.Get("bursts")) {
        bool good = bursts->is_array();
        for (size_t i = 0; good && i < bursts->size(); ++i) {
            const nlohmann::json& b = (*bursts)[i];
            // The order matters: type and size are checked before each get, and the count is
            // tested as 64 bits before it is narrowed to int.
            good = b.is_array() && b.size() == 2 && b[0].is_number() && b[0].get<float>() >= 0.0f &&
                   b[1].is_number_integer() && b[1].get<int64_t>() >= 0 &&
                   b[1].get<int64_t>() <= std::numeric_limits<int>::max();
            if (good)
                s.bursts.push_back({b[0].get<float>(), b[1].get<int>()});
        }
        if (!good)
            f.Fail("bursts", "must be [[time, count], …] (time at least 0, count a whole number at least 0)");
    }
    f.ReadVec2OrNumber("lifetime", s.lifetime);
    f.ReadVec2OrNumber("speed", s.speed);
    f.ReadVec2OrNumber("size", s.size);
    f.ReadColor("startColor", s.startColor);
    f.ReadColor("endColor", s.endColor);
    f.Read("endSize", s.endSize);
    f.Read("gravity", s.gravity);
    f.Read("drag", s.drag);
    f.Read("coneAngle", s.coneAngle);
    f.Read("radius", s.radius);
    f.Read("maxParticles", s.maxParticles, 0, std::numeric_limits<int>::max());
    f.Read("worldSpace", s.worldSpace);
    f.Read("realTime", s.realTime);
    if (f.Failed())
        return;
    SetSettings(s);
    // If the component is already active, OnEnable may have run before these settings arrived, so
    // playback starts here. In an inactive tree it waits for OnEnable.
    if (s.playOnEnable && IsActiveAndEnabled())
        Play();
}

void RegisterFxComponents(ComponentRegistry& registry) {
    // The settings an effect read cleanly from a template's fields, for the next copy of it.
    static SettledFields<ParticleSettings> settled;
    registry.Register("ParticleEffect", [](Node& node, const nlohmann::json& fields) {
        auto* fx = node.AddComponent<ParticleEffect>();
        // A hit skips the parsing but must apply the settings and start playback just as
        // ReadFields does.
        if (const ParticleSettings* known = settled.Find(fields)) {
            fx->SetSettings(*known);
            if (known->playOnEnable && fx->IsActiveAndEnabled())
                fx->Play();
            return ComponentResult::Ok(fx);
        }
        FieldReader reader(fields);
        fx->ReadFields(reader);
        // Only a read with no failure and no field left over is remembered, so bad fields go
        // through the reader again and report their error for the next copy too.
        const bool clean = reader.AllRead() && !reader.Failed();
        ComponentResult result = reader.Result(fx);
        if (clean && result.error.empty())
            settled.Remember(fields, fx->Settings());
        return result;
    });
}

} // namespace engine
