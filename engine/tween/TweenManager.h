#pragma once
// Owns and advances every tween. The engine owns one and ticks it once a frame, after the routines
// and before the component updates, so a tween started in a routine moves in the same frame's
// drawing and components see this frame's tweened values in Update.
//
// Tweens are kept in reused slots: once the slots have grown to the busiest moment, starting,
// advancing and ending tweens does not touch the heap (apart from what the callbacks capture).

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenState.h"

#include <memory>
#include <vector>

namespace engine {

class TweenManager {
public:
    TweenManager();  // becomes the current manager
    ~TweenManager(); // ends every tween without callbacks
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Current();
    static bool HasCurrent();

    // Advances game-time tweens by scaledSeconds and real-time tweens by unscaledSeconds.
    void Tick(float scaledSeconds, float unscaledSeconds);

    // A fresh tween of `kind`, playing from the next Tick.
    TweenHandle Create(TweenKind kind, float duration);
    TweenState* Resolve(const TweenHandle& handle);

    // Kills every tween whose target is `node` (not the ones merely linked to it). Returns how many.
    int KillTarget(const Node* node, bool complete);
    void KillAll();
    // Running tweens, sequence children included.
    size_t ActiveCount() const;

    void Kill(TweenState& state, bool complete);
    void AddToSequence(TweenState& sequence, const TweenHandle& child, float at, bool join);

private:
    TweenHandle HandleOf(uint32_t index) const;
    uint32_t IndexOf(const TweenState& state) const;
    // Advances by dt; returns false when the tween ended (its slot is already released).
    bool Advance(uint32_t index, double dt);
    // Puts the tween at `played` seconds after its delay; false when a callback ended it.
    bool Goto(uint32_t index, double played);
    void Startup(TweenState& s);
    void Apply(TweenState& s, float eased, float raw);
    bool GotoSequence(uint32_t index, double played);
    void Release(uint32_t index);
    void FinishAndCallback(uint32_t index);

    std::vector<std::unique_ptr<TweenState>> m_slots;
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_active;   // update order
    std::vector<uint32_t> m_added;    // created during a Tick; join m_active after it
    std::vector<uint32_t> m_released; // freed during a Tick; reusable after it
    bool m_ticking = false;
    uint64_t m_serial = 0;
    TweenManager* m_previous = nullptr;

    friend class TweenHandle;
};

} // namespace engine
