/*
 * Turns each call on a handle into a change to the record that State() looks up afresh, so no
 * pointer is kept between calls. Options are written straight into the record and show at its next
 * step. Ending a tween or placing one in a sequence goes through the current TweenManager, because
 * that touches slots and other records. Sequences are built from two cursors, sequenceEnd and
 * sequenceLastAt, so the order of the calls decides when each item plays.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace engine {

// A tween still waiting out its delay counts as playing; only a pause or its end makes this false.
bool TweenHandle::IsPlaying() const {
    const TweenState* s = State();
    return s && !s->paused;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenState* s = State())
        s->ease = ease == Ease::Unset ? DEFAULT_EASE : ease;
    return *this;
}

TweenHandle& TweenHandle::SetOvershoot(float overshoot) {
    if (TweenState* s = State())
        s->overshoot = overshoot;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (TweenState* s = State()) {
        if (s->kind == TweenKind::Sequence && type == LoopType::Yoyo) {
            Log::Warning("Tween: sequences loop with Restart only");
            type = LoopType::Restart;
        }
        if (s->parent != NO_PARENT && count < 0) {
            Log::Warning("Tween: an endless tween cannot be part of a sequence; it plays once there");
            count = 1;
        }
        // A count of 0 becomes one play, and every negative count becomes the single endless value
        // -1.
        s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        s->loopType = type;
        // The sequence measured this tween's length when it was appended, so new loops do not
        // lengthen its place there.
        if (s->parent != NO_PARENT)
            Log::Warning("Tween: set loops before appending a tween to a sequence");
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenState* s = State())
        s->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
    if (TweenState* s = State())
        s->realTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::SetLink(const Node* node) {
    if (TweenState* s = State()) {
        s->target = NodeRef(node);
        s->linked = node != nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenState* s = State())
        s->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (TweenState* s = State())
        TweenManager::Current().Kill(*s, complete);
}

void TweenHandle::Pause() {
    if (TweenState* s = State())
        s->paused = true;
}

void TweenHandle::Play() {
    if (TweenState* s = State())
        s->paused = false;
}

float TweenHandle::Duration() const {
    const TweenState* s = State();
    return s ? s->PlayLength() : 0.0f;
}

// Runs on across loops: a 1 s tween with a 0.5 s delay and 2 s elapsed reports 1.5.
float TweenHandle::Elapsed() const {
    const TweenState* s = State();
    return s ? static_cast<float>(std::max(0.0, s->elapsed - s->delay)) : 0.0f;
}

TweenHandle& TweenHandle::Append(const TweenHandle& tween) {
    if (TweenState* s = State())
        TweenManager::Current().AddToSequence(*s, tween, -1.0f, false);
    return *this;
}

TweenHandle& TweenHandle::Join(const TweenHandle& tween) {
    if (TweenState* s = State())
        TweenManager::Current().AddToSequence(*s, tween, -1.0f, true);
    return *this;
}

// Clamped to 0 because AddToSequence reads a negative time as "append at the end".
TweenHandle& TweenHandle::Insert(float atSeconds, const TweenHandle& tween) {
    if (TweenState* s = State())
        TweenManager::Current().AddToSequence(*s, tween, std::max(0.0f, atSeconds), false);
    return *this;
}

// Moves only the end cursor: from an end of 1, adding 0.5 puts the next Append at 1.5, while a
// Join still starts with the last tween.
TweenHandle& TweenHandle::AppendInterval(float seconds) {
    if (TweenState* s = State(); s && s->kind == TweenKind::Sequence && seconds > 0.0f)
        s->sequenceEnd += seconds;
    return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> callback) {
    if (TweenState* s = State(); s && s->kind == TweenKind::Sequence && callback) {
        SequenceItem item;
        // A callback has no length and moves neither cursor, so the next Append starts at this
        // same time.
        item.at = s->sequenceEnd;
        item.callback = std::move(callback);
        s->items.push_back(std::move(item));
    }
    return *this;
}

} // namespace engine
