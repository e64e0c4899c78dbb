#pragma once
// A weak handle on a running tween or sequence. Every call on a handle whose tween has ended
// (completed, killed, or its node destroyed) is harmless: setters do nothing, queries say inactive.
// Setters return the handle so options chain: Tweens::LocalMove(n, p, 0.3f).SetEase(Ease::Linear).

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class Node;
class TweenManager;
struct TweenState;

enum class LoopType : uint8_t {
    Restart, // every loop plays start → end
    Yoyo,    // loops alternate start → end, end → start
};

class TweenHandle {
public:
    TweenHandle() = default;

    // Still running (possibly paused or waiting out its delay).
    bool IsActive() const { return State() != nullptr; }
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(int code) { return SetEase(EaseFromCode(code)); }
    TweenHandle& SetOvershoot(float overshoot);
    // count: number of plays; -1 loops forever. Sequences loop with Restart only.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    // Real time: unaffected by the time scale (windows, pauses).
    TweenHandle& SetRealTime(bool realTime = true);
    // The tween dies with this node (node tweens are already bound to their own node).
    TweenHandle& SetLink(const Node* node);
    TweenHandle& OnComplete(std::function<void()> callback);

    // Ends the tween. With complete, it first jumps to its end (an endless tween to the end of one
    // forward play) and its completion callback runs; without, it stops where it is, no callback.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // Length of one play (sequences: the whole sequence) and time played since the delay ended.
    float Duration() const;
    float Elapsed() const;

    // --- sequences (handles from Tweens::Sequence) ---
    // Appends after everything so far; Join runs with the last appended item; Insert at a time.
    // The tween given must be fresh (not yet advanced); the sequence owns and drives it from then on.
    TweenHandle& Append(const TweenHandle& tween);
    TweenHandle& Join(const TweenHandle& tween);
    TweenHandle& Insert(float atSeconds, const TweenHandle& tween);
    TweenHandle& AppendInterval(float seconds);
    TweenHandle& AppendCallback(std::function<void()> callback);

    // Forget the tween without touching it.
    void Reset() { *this = TweenHandle(); }
    bool operator==(const TweenHandle& other) const = default;

private:
    friend class TweenManager;
    TweenState* State() const;

    uint64_t m_manager = 0; // serial of the manager that made it
    uint32_t m_index = 0;
    uint32_t m_generation = 0;
};

} // namespace engine
