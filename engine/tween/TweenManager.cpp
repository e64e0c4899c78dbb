/*
 * Steps tweens stored in generation-checked slots and writes their values to nodes, colour targets
 * and setters. Create fills a slot; Tick sends live, unpaused top-level tweens through Advance to
 * Goto, which captures start values once, turns played time into a loop and a fraction, and hands
 * the eased result to Apply. Sequences branch to GotoSequence, which drives the children through
 * the same Goto. Ending goes through Release, which makes old handles stale at once but leaves the
 * slot unusable until a Tick ends, because callbacks may end or create tweens while one is being
 * stepped.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Euler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

// Top of a chain of managers linked through m_previous; a new manager puts itself here.
TweenManager* g_current = nullptr;
// Starts at 1 because serial 0 marks a default handle that belongs to no manager.
uint64_t g_nextSerial = 1;

template <class T> T Mix(const T& a, const T& b, float t) {
    // Written so that t = 0 and t = 1 give a and b exactly (a pulse must end on exactly 1).
    return a * (1.0f - t) + b * t;
}

glm::vec3 Vec3(const glm::vec4& v) {
    return glm::vec3(v);
}

// Draws points in a cube and keeps those inside the unit ball, so directions do not crowd towards
// the cube's corners. Very short vectors are refused too, and after 16 misses the x axis is
// returned, which bounds the loop.
glm::vec3 RandomUnit() {
    Random& random = Random::Shared();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const glm::vec3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        const float len = glm::length(v);
        if (len > 0.05f && len <= 1.0f)
            return v / len;
    }
    return glm::vec3(1, 0, 0);
}

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents there, (p2 - p0) /
// 2 and (p3 - p1) / 2.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Flattens the path into points plus running lengths, so SamplePath can place the node by distance
// and not by waypoint count. A curve adds `resolution` points per span: 3 waypoints at resolution
// 10 give 1 + 30 points.
void BuildPolyline(TweenState& s, const glm::vec3& start) {
    s.polyline.clear();
    s.lengths.clear();
    s.polyline.push_back(start);
    // Counts the start as point 0, so waypoint i is point i + 1.
    const size_t n = s.waypoints.size() + 1;
    auto point = [&](size_t i) { return i == 0 ? start : s.waypoints[i - 1]; };
    if (s.pathType == PathType::Linear || n < 2) {
        for (const glm::vec3& w : s.waypoints)
            s.polyline.push_back(w);
    } else {
        const int res = std::max(1, s.resolution);
        for (size_t i = 0; i + 1 < n; ++i) {
            const glm::vec3 p1 = point(i), p2 = point(i + 1);
            // The first and last spans lack an outer neighbour, so one is mirrored: with p1 = 0
            // and p2 = 2 on an axis, p0 becomes -2.
            const glm::vec3 p0 = i > 0 ? point(i - 1) : 2.0f * p1 - p2;
            const glm::vec3 p3 = i + 2 < n ? point(i + 2) : 2.0f * p2 - p1;
            for (int k = 1; k < res; ++k)
                s.polyline.push_back(
                    CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / static_cast<float>(res)));
            // The span's end is added as given, not evaluated, so the polyline hits each waypoint
            // exactly.
            s.polyline.push_back(p2);
        }
    }
    float total = 0.0f;
    s.lengths.push_back(0.0f);
    for (size_t i = 1; i < s.polyline.size(); ++i) {
        total += glm::distance(s.polyline[i - 1], s.polyline[i]);
        s.lengths.push_back(total);
    }
}

// Point at fraction f of the path's length (f outside [0, 1] runs on along the end segments), and
// the direction of travel there.
glm::vec3 SamplePath(const TweenState& s, float f, glm::vec3& direction) {
    const auto& pts = s.polyline;
    direction = glm::vec3(0.0f);
    if (pts.size() < 2)
        return pts.empty() ? glm::vec3(0.0f) : pts.front();
    const float total = s.lengths.back();
    // All points coincide, so the direction stays zero and Apply leaves the rotation alone.
    if (total <= 0.0f)
        return pts.back();
    const float d = f * total;
    // Finds the first point strictly beyond d, then steps back to the segment before it. With
    // lengths 0, 2, 5 and f = 0.6, d = 3 finds index 2, so segment 1, one unit in. The clamp keeps
    // a negative f on the first segment and f >= 1 on the last.
    size_t seg =
        static_cast<size_t>(std::upper_bound(s.lengths.begin(), s.lengths.end(), d) - s.lengths.begin());
    seg = std::clamp<size_t>(seg, 1, pts.size() - 1) - 1;
    // Skip zero-length segments so the direction stays defined.
    while (seg + 2 < pts.size() && s.lengths[seg + 1] - s.lengths[seg] <= 0.0f)
        ++seg;
    const float segLen = s.lengths[seg + 1] - s.lengths[seg];
    if (segLen <= 0.0f)
        return f >= 1.0f ? pts.back() : pts[seg];
    direction = (pts[seg + 1] - pts[seg]) / segLen;
    // Returns the stored end point, which the sum below could miss by a rounding error.
    if (d >= total && f <= 1.0f)
        return pts.back();
    return pts[seg] + direction * (d - s.lengths[seg]);
}

// Expects a unit direction. Near the vertical, y is almost parallel to it and cannot define a
// sideways axis, so z serves as up.
glm::quat LookAlong(const glm::vec3& direction) {
    glm::vec3 up(0, 1, 0);
    if (std::abs(glm::dot(direction, up)) > 0.999f)
        up = glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(direction, up); // +z faces along the direction
}

// Precomputes vibrato * duration offsets, at least two, the last at rest. With vibrato 10, 0.5 s
// and fadeOut, the five points are scaled by 1, 0.75, 0.5, 0.25 and then zero.
void BuildShake(TweenState& s) {
    const int count = std::max(2, static_cast<int>(static_cast<float>(s.vibrato) * s.duration));
    s.shakePoints.clear();
    const float weight = std::clamp(s.randomness, 0.0f, 180.0f) / 180.0f;
    glm::vec3 dir = RandomUnit();
    for (int k = 0; k < count - 1; ++k) {
        if (k > 0) {
            // Swings back from the previous direction: weight 0 reverses it exactly, 1 picks a
            // random one, and a randomness of 90 blends the two evenly. The blend can cancel out,
            // hence the length check before normalizing.
            glm::vec3 next = Mix(-dir, RandomUnit(), weight);
            dir = glm::length(next) > 1e-4f ? glm::normalize(next) : RandomUnit();
        }
        const float decay = s.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(count - 1) : 1.0f;
        s.shakePoints.push_back(dir * s.strength * decay);
    }
    s.shakePoints.push_back(glm::vec3(0.0f));
}

// Moves linearly from zero through the points, each taking 1/n of the time. For n = 5 and f = 0.5,
// x = 2.5 lies halfway between points 1 and 2. Both ends give zero, so the shake starts and stops
// at the captured pose.
glm::vec3 ShakeOffset(const TweenState& s, float f) {
    const size_t n = s.shakePoints.size();
    if (n == 0 || f >= 1.0f || f <= 0.0f)
        return glm::vec3(0.0f);
    const float x = f * static_cast<float>(n);
    const size_t i = std::min(static_cast<size_t>(x), n - 1);
    const glm::vec3 a = i == 0 ? glm::vec3(0.0f) : s.shakePoints[i - 1];
    return Mix(a, s.shakePoints[i], x - static_cast<float>(i));
}

// A linked tween ends with its node, a colour tween when the pointer it shares has been set to
// null. A tween with neither, such as a plain float tween, never counts as gone.
bool TargetGone(const TweenState& s) {
    return (s.linked && !s.target.Get()) || (s.color && *s.color == nullptr);
}

} // namespace

TweenManager::TweenManager() : m_serial(g_nextSerial++), m_previous(g_current) {
    g_current = this;
}

TweenManager::~TweenManager() {
    if (g_current == this)
        g_current = m_previous;
}

// Aborts rather than returning null, so test HasCurrent first where a manager may be absent.
TweenManager& TweenManager::Current() {
    if (!g_current) {
        Log::Error("TweenManager::Current: no tween manager exists (create an Engine first)");
        std::abort();
    }
    return *g_current;
}

bool TweenManager::HasCurrent() {
    return g_current != nullptr;
}

// Searches by serial from the current manager back, so a handle from an earlier manager still
// resolves while a newer one is current. A handle whose manager is not in the chain gets null.
TweenState* TweenHandle::State() const {
    if (m_manager == 0)
        return nullptr;
    for (TweenManager* m = g_current; m; m = m->m_previous)
        if (m->m_serial == m_manager)
            return m->Resolve(*this);
    return nullptr;
}

TweenState* TweenManager::Resolve(const TweenHandle& handle) {
    if (handle.m_manager != m_serial || handle.m_index >= m_slots.size())
        return nullptr;
    TweenState* s = m_slots[handle.m_index].get();
    // Slots are reused, so the index alone proves nothing: a handle with generation 4 fails once
    // Release has raised the slot to 5.
    return (s->alive && s->generation == handle.m_generation) ? s : nullptr;
}

TweenHandle TweenManager::HandleOf(uint32_t index) const {
    TweenHandle h;
    h.m_manager = m_serial;
    h.m_index = index;
    h.m_generation = m_slots[index]->generation;
    return h;
}

// Compares addresses as well as the index, so a record owned by another manager gives NO_PARENT.
uint32_t TweenManager::IndexOf(const TweenState& state) const {
    return state.index < m_slots.size() && m_slots[state.index].get() == &state ? state.index : NO_PARENT;
}

// Takes a free slot or grows the list. During a Tick the new tween waits in m_added, so the list
// being walked does not grow under the loop.
TweenHandle TweenManager::Create(TweenKind kind, float duration) {
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        // Each record has its own allocation, so growing m_slots from inside a callback does not
        // move a TweenState that is being stepped.
        m_slots.push_back(std::make_unique<TweenState>());
        m_slots.back()->index = index;
    }
    TweenState& s = *m_slots[index];
    // Keeps the generation raised by the last Release, so handles to the slot's former tween stay
    // stale.
    s.Reuse();
    s.alive = true;
    s.kind = kind;
    if (kind == TweenKind::ShakePosition || kind == TweenKind::ShakeRotation)
        s.ease = Ease::Linear;
    // A negative or non-finite duration becomes 0, and such a tween jumps to its end on its first
    // step.
    s.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    (m_ticking ? m_added : m_active).push_back(index);
    return HandleOf(index);
}

// Runs once, on the first step after the delay, so a tween starts from where its target is then,
// not where it was at creation. Later loops reuse the captured values. Where hasFrom is checked, a
// start value already given is kept.
void TweenManager::Startup(TweenState& s) {
    s.startedUp = true;
    Node* n = s.target.Get();
    switch (s.kind) {
    case TweenKind::Position:
        if (n && !s.hasFrom)
            s.from = glm::vec4(n->Position(), 0.0f);
        break;
    case TweenKind::LocalPosition:
        if (n && !s.hasFrom)
            s.from = glm::vec4(n->LocalPosition(), 0.0f);
        break;
    case TweenKind::Path:
    case TweenKind::LocalPath:
        if (n)
            BuildPolyline(s, s.kind == TweenKind::Path ? n->Position() : n->LocalPosition());
        break;
    case TweenKind::Rotation:
        if (n)
            s.fromQ = n->Rotation();
        break;
    case TweenKind::LocalRotation:
        if (n)
            s.fromQ = n->LocalRotation();
        break;
    case TweenKind::Euler:
        if (n)
            s.from = glm::vec4(n->EulerAngles(), 0.0f);
        break;
    case TweenKind::LocalEuler:
        if (n)
            s.from = glm::vec4(n->LocalEulerAngles(), 0.0f);
        break;
    case TweenKind::Scale:
        if (n && !s.hasFrom)
            s.from = glm::vec4(n->LocalScale(), 0.0f);
        break;
    case TweenKind::Color:
        if (s.color && *s.color && !s.hasFrom)
            s.from = (*s.color)->GetColor();
        break;
    case TweenKind::Alpha:
        if (s.color && *s.color && !s.hasFrom)
            s.from.x = (*s.color)->GetAlpha();
        break;
    case TweenKind::ShakePosition:
        if (n)
            s.from = glm::vec4(n->LocalPosition(), 0.0f);
        BuildShake(s);
        break;
    case TweenKind::ShakeRotation:
        if (n)
            s.fromQ = n->LocalRotation();
        BuildShake(s);
        break;
    case TweenKind::Float:
    case TweenKind::Vector:
    case TweenKind::Callback:
    case TweenKind::Sequence:
        break;
    }
}

void TweenManager::Apply(TweenState& s, float eased, float raw) {
    (void)raw;
    Node* n = s.target.Get();
    // Starts from the node's present value, so axes outside the mask stay free for other code or
    // tweens to move. A mask of 5 (bits 0 and 2) writes x and z and leaves y.
    auto masked = [&](glm::vec3 current) {
        const glm::vec3 v = Mix(Vec3(s.from), Vec3(s.to), eased);
        for (int axis = 0; axis < 3; ++axis)
            if (s.axisMask & (1 << axis))
                current[axis] = v[axis];
        return current;
    };
    switch (s.kind) {
    case TweenKind::Position:
        if (n)
            n->SetPosition(masked(n->Position()));
        break;
    case TweenKind::LocalPosition:
        if (n)
            n->SetLocalPosition(masked(n->LocalPosition()));
        break;
    case TweenKind::Path:
    case TweenKind::LocalPath:
        if (n) {
            glm::vec3 direction;
            const glm::vec3 p = SamplePath(s, eased, direction);
            const bool world = s.kind == TweenKind::Path;
            world ? n->SetPosition(p) : n->SetLocalPosition(p);
            if (s.orientToPath && glm::length(direction) > 0.0f)
                world ? n->SetRotation(LookAlong(direction)) : n->SetLocalRotation(LookAlong(direction));
        }
        break;
    // At or above 1 the target is set as stored: slerp takes the shorter arc and may arrive at the
    // negated quaternion, the same rotation with other components.
    case TweenKind::Rotation:
        if (n)
            n->SetRotation(eased >= 1.0f ? s.toQ : glm::slerp(s.fromQ, s.toQ, eased));
        break;
    case TweenKind::LocalRotation:
        if (n)
            n->SetLocalRotation(eased >= 1.0f ? s.toQ : glm::slerp(s.fromQ, s.toQ, eased));
        break;
    case TweenKind::Euler:
        if (n)
            n->SetEulerAngles(Mix(Vec3(s.from), Vec3(s.to), eased));
        break;
    case TweenKind::LocalEuler:
        if (n)
            n->SetLocalEulerAngles(Mix(Vec3(s.from), Vec3(s.to), eased));
        break;
    case TweenKind::Scale:
        if (n)
            n->SetLocalScale(Mix(Vec3(s.from), Vec3(s.to), eased));
        break;
    case TweenKind::Color:
        if (s.color && *s.color)
            (*s.color)->SetColor(Mix(s.from, s.to, eased));
        break;
    case TweenKind::Alpha:
        if (s.color && *s.color)
            (*s.color)->SetAlpha(Mix(s.from.x, s.to.x, eased));
        break;
    case TweenKind::ShakePosition:
        if (n)
            n->SetLocalPosition(Vec3(s.from) + ShakeOffset(s, eased));
        break;
    // With fromQ on the left, the shake turns about the node's own axes, and the offset is read as
    // degrees per axis.
    case TweenKind::ShakeRotation:
        if (n)
            n->SetLocalRotation(s.fromQ * QuatFromEulerDegrees(ShakeOffset(s, eased)));
        break;
    case TweenKind::Float:
        if (s.floatSetter)
            s.floatSetter(Mix(s.from.x, s.to.x, eased));
        break;
    case TweenKind::Vector:
        if (s.vectorSetter)
            s.vectorSetter(Mix(Vec3(s.from), Vec3(s.to), eased));
        break;
    // A delayed call acts through onComplete alone, and Goto sends sequences elsewhere before it
    // reaches Apply.
    case TweenKind::Callback:
    case TweenKind::Sequence:
        break;
    }
}

bool TweenManager::Goto(uint32_t index, double played) {
    if (played < 0.0)
        return true; // still in its delay
    TweenState* s = m_slots[index].get();
    // Kept to tell afterwards whether a setter ended this tween, since the record itself outlives
    // that.
    const uint32_t generation = s->generation;
    if (!s->startedUp)
        Startup(*s);
    if (s->kind == TweenKind::Sequence)
        return GotoSequence(index, played);
    const double length = s->duration;
    const bool endless = s->loops < 0;
    const double final = length * (endless ? 1 : s->loops);
    int64_t loop;
    float fraction;
    // The end needs its own case: 2 s with 3 loops at played = 6 would floor to loop 3, fraction
    // 0, and snap back to the start; here it is loop 2, fraction 1. Zero length also lands here,
    // which avoids dividing by it.
    if (length <= 0.0 || (played >= final && !endless)) {
        loop = endless ? 0 : s->loops - 1;
        fraction = 1.0f;
    } else {
        // For the same tween at played = 5 this gives loop 2, fraction 0.5.
        loop = static_cast<int64_t>(std::floor(played / length));
        fraction = static_cast<float>((played - static_cast<double>(loop) * length) / length);
    }
    // Odd yoyo loops run backwards, so a yoyo of two loops finishes at t = 0, back where it began.
    // The ease is evaluated on the reversed t, so the way back retraces the same curve.
    const bool backwards = s->loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float t = backwards ? 1.0f - fraction : fraction;
    Apply(*s, EvaluateEase(s->ease, t, s->overshoot), t);
    return s->alive && s->generation == generation; // a setter may have ended it
}

// Finds the loop and the local time in it, plays out any passes not yet completed, then brings the
// current pass up to that time. Returns false once the sequence itself has ended.
bool TweenManager::GotoSequence(uint32_t index, double played) {
    TweenState* s = m_slots[index].get();
    const uint32_t generation = s->generation;
    const double length = s->sequenceEnd;
    const bool endless = s->loops < 0;
    int64_t loop = 0;
    double local = played;
    if (length <= 0.0 || (!endless && played >= length * s->loops)) {
        // An endless sequence without length has no loop number to compute; keeping completedLoops
        // means the catch-up loop below does not run.
        loop = endless ? s->completedLoops : s->loops - 1;
        local = length;
    } else {
        loop = static_cast<int64_t>(std::floor(played / length));
        local = played - static_cast<double>(loop) * length;
    }
    // Brings one pass up to time t. Items are visited in the order they were added, and `done`
    // stops a finished one from playing twice in a pass.
    auto run = [&](double t) {
        for (size_t i = 0; i < s->items.size(); ++i) {
            SequenceItem& item = s->items[i];
            if (item.done || t < item.at)
                continue;
            if (item.callback) {
                // Marked before the call, so a callback that completes this same sequence does not
                // run itself again.
                item.done = true;
                item.callback();
            } else {
                TweenState& child = *m_slots[item.index];
                if (!child.alive || child.generation != item.generation) {
                    item.done = true; // killed on its own: the rest of the sequence plays on
                    continue;
                }
                // One vanished target ends the whole sequence and its other children, with no
                // completion callback.
                if (TargetGone(child)) {
                    Release(index);
                    return false;
                }
                // item.length includes the child's delay and loops, while Goto counts from after
                // the delay. With at = 1, length 0.5 and delay 0.2, t = 1.4 gives 0.4, so the
                // child is played at 0.2. The cap stops a late step at the child's end.
                const double childLocal = std::min(t - item.at, static_cast<double>(item.length));
                if (!Goto(item.index, childLocal - child.delay))
                    item.done = true;
                else if (childLocal >= item.length) {
                    // The child is not released here, since the next loop plays it again; its
                    // onComplete therefore runs once per pass.
                    item.done = true;
                    if (child.onComplete)
                        child.onComplete();
                }
            }
            // A callback or setter above may have ended the sequence, so check before touching the
            // next item.
            s = m_slots[index].get();
            if (!s->alive || s->generation != generation)
                return false;
        }
        return true;
    };
    // Plays skipped passes to their end, so a long step loses no callbacks. With length 2, 3 loops
    // and played = 4.5, a fresh sequence gets two full passes, then one up to 0.5.
    while (s->completedLoops < loop) {
        if (!run(length))
            return false;
        for (SequenceItem& item : s->items)
            item.done = false;
        ++s->completedLoops;
    }
    return run(local);
}

bool TweenManager::Advance(uint32_t index, double dt) {
    TweenState* s = m_slots[index].get();
    s->elapsed += dt;
    const double played = s->elapsed - s->delay;
    if (played < 0.0)
        return true;
    // Decided before Goto, whose setters may alter the record. A 0.5 s tween with 3 loops finishes
    // at 1.5 s, its delay not counted.
    const bool finished = s->loops >= 0 && played >= static_cast<double>(s->PlayLength()) * s->loops;
    if (!Goto(index, played))
        return false;
    if (finished) {
        FinishAndCallback(index);
        return false;
    }
    return true;
}

// Marks the slot dead and raises its generation, which makes its handles stale at once. The other
// fields are left alone, because a setter stored in this record may be the one running now. The
// early return keeps a slot from entering m_released twice.
void TweenManager::Release(uint32_t index) {
    TweenState& s = *m_slots[index];
    if (!s.alive)
        return;
    s.alive = false;
    ++s.generation;
    // Not reusable before the end of the next Tick: a callback running from this slot stays valid.
    m_released.push_back(index);
    // Children go with their sequence, except those ended earlier, whose slot may already belong
    // to another tween; the generation tells them apart.
    if (s.kind == TweenKind::Sequence)
        for (const SequenceItem& item : s.items)
            if (!item.callback && m_slots[item.index]->generation == item.generation)
                Release(item.index);
}

// Takes the callback out and releases the slot before calling it, so inside the callback the tween
// already reads as inactive and killing it again does nothing.
void TweenManager::FinishAndCallback(uint32_t index) {
    TweenState& s = *m_slots[index];
    std::function<void()> callback = std::move(s.onComplete);
    s.onComplete = nullptr;
    Release(index);
    if (callback)
        callback();
}

// Completing skips whatever delay is left, and Goto still captures start values if the tween had
// not begun. A finite yoyo lands where its last loop ends, which for two loops is the start.
void TweenManager::Kill(TweenState& state, bool complete) {
    const uint32_t index = IndexOf(state);
    if (index == NO_PARENT || !state.alive)
        return;
    if (complete) {
        const float final =
            state.delay + state.PlayLength() * static_cast<float>(state.loops < 0 ? 1 : state.loops);
        if (state.loops < 0) {
            // Endless: finish the current play forwards, whatever loop it is in.
            state.loops = 1;
            state.loopType = LoopType::Restart;
        }
        // False means a setter already ended the tween, so no completion callback runs.
        if (!Goto(index, final - state.delay))
            return;
        FinishAndCallback(index);
    } else {
        Release(index);
    }
}

void TweenManager::Tick(float scaledSeconds, float unscaledSeconds) {
    m_ticking = true;
    const size_t count = m_active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = m_active[i];
        TweenState& s = *m_slots[index];
        // Children are listed here too, but their sequence drives them, on its own clock and pause
        // state.
        if (!s.alive || s.paused || s.parent != NO_PARENT)
            continue;
        if (TargetGone(s)) {
            Release(index);
            continue;
        }
        Advance(index, s.realTime ? unscaledSeconds : scaledSeconds);
    }
    m_ticking = false;
    // Dead entries must leave m_active before their slots are freed below; otherwise a reused slot
    // would be listed twice and stepped twice per Tick.
    m_active.erase(
        std::remove_if(m_active.begin(), m_active.end(), [this](uint32_t i) { return !m_slots[i]->alive; }),
        m_active.end());
    // A tween created and ended within this same Tick is dropped here.
    for (uint32_t index : m_added)
        if (m_slots[index]->alive)
            m_active.push_back(index);
    m_added.clear();
    // Slots released during callbacks may still be in m_added's history; only dead ones are freed.
    for (uint32_t index : m_released)
        if (!m_slots[index]->alive)
            m_free.push_back(index);
    m_released.clear();
}

int TweenManager::KillTarget(const Node* node, bool complete) {
    if (!node)
        return 0;
    // Collected first because completion callbacks may create or end tweens. One ended by
    // another's callback is skipped by its stale handle, yet still counted in the result.
    std::vector<TweenHandle> victims;
    for (uint32_t i = 0; i < m_slots.size(); ++i) {
        const TweenState& s = *m_slots[i];
        if (s.alive && s.parent == NO_PARENT && s.target.Get() == node)
            victims.push_back(HandleOf(i));
    }
    for (TweenHandle& h : victims)
        h.Kill(complete);
    return static_cast<int>(victims.size());
}

// Release ignores dead slots, so children already released with their sequence do no harm. No
// completion callbacks run.
void TweenManager::KillAll() {
    for (uint32_t i = 0; i < m_slots.size(); ++i)
        Release(i);
}

// Scans every slot ever made, so its cost follows the busiest moment and not the present count.
size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const auto& s) { return s->alive; }));
}

// Places a child on the timeline: at the start of the last tween for a join, at the end for a
// negative `at`, otherwise at the given time. A refused child is left unchanged and goes on
// playing by itself.
void TweenManager::AddToSequence(TweenState& sequence, const TweenHandle& child, float at, bool join) {
    TweenState* c = Resolve(child);
    if (sequence.kind != TweenKind::Sequence) {
        Log::Warning("Tween: only sequences take appended tweens");
        return;
    }
    if (!c || c == &sequence || c->parent != NO_PARENT || c->elapsed > 0.0 ||
        c->kind == TweenKind::Sequence) {
        Log::Warning("Tween: a sequence takes only fresh tweens that are in no other sequence");
        return;
    }
    // One loop lets the child rest at its end; left endless, Goto would wrap it to its start
    // there.
    if (c->loops < 0) {
        Log::Warning("Tween: an endless tween cannot be part of a sequence; it plays once there");
        c->loops = 1;
    }
    // From here on Tick passes the child over.
    c->parent = IndexOf(sequence);
    SequenceItem item;
    item.index = child.m_index;
    item.generation = child.m_generation;
    // With the end at 1, appending 0.5 s starts at 1 and moves the end to 1.5. Joining 2 s then
    // also starts at 1 and moves the end to 3, where the next Append goes.
    item.at = join ? sequence.sequenceLastAt : (at < 0.0f ? sequence.sequenceEnd : at);
    item.length = c->TotalLength();
    sequence.sequenceLastAt = item.at;
    sequence.sequenceEnd = std::max(sequence.sequenceEnd, item.at + item.length);
    sequence.items.push_back(std::move(item));
}

} // namespace engine
