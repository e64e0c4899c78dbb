/*
 * Plays tweens through whole engine frames and checks values, callbacks and handles at chosen
 * moments. A factory call starts a tween and returns a handle; the chained setters adjust it, and
 * each engine frame then moves it on and writes the value to a node, a color target or a setter
 * function. Handles do not own their tween: once it has finished, been killed or lost its target,
 * they report it as inactive. Most checks in the middle of a tween use a linear ease, so the
 * expected value follows directly from the frame count.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/IColorTarget.h"
#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// One call of Frames(8) is one second at the default step, which is the key to reading the frame
// counts in the tests.
class TweenTest : public ::testing::Test {
protected:
    // Power-of-two steps keep the time sums exact.
    void Frames(int count, double dt = 0.125) {
        for (int i = 0; i < count; ++i)
            engine.Frame(dt);
    }
    Engine engine;
    // Created by an initialiser, so the engine has to be declared above it.
    Node* node = Node::Create("Box");
};

// The smallest color target: a tween reads its start from GetColor and writes through SetColor, so
// a test can look at the field directly.
struct Swatch : IColorTarget {
    glm::vec4 color{1, 1, 1, 1};
    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& rgba) override { color = rgba; }
};

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST_F(TweenTest, MoveFollowsItsEaseAndEndsExactlyOnTarget) {
    int completions = 0;
    TweenHandle h =
        Tweens::LocalMove(node, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Frames(2);
    // A quarter of a second into one second, so 8 * 0.25 = 2.
    ExpectVec(node->LocalPosition(), {2, 0, 0});
    EXPECT_TRUE(h.IsActive());
    Frames(6);
    // Compared exactly, since the last step must set the target itself and not a sum that comes
    // close to it.
    EXPECT_EQ(node->LocalPosition(), glm::vec3(8, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    // Further frames must not fire the callback a second time.
    Frames(4);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, SingleAxisMoveLeavesTheOtherAxesToOthers) {
    node->SetLocalPosition({25, 3, 4});
    Tweens::LocalMoveX(node, 0.0f, 0.25f);
    engine.Frame(0.125);
    // The tween may write only x; a tween that stored the whole vector at its start would put 3
    // and 4 back.
    node->SetLocalPosition({node->LocalPosition().x, 7, 9}); // someone else moves y and z meanwhile
    engine.Frame(0.125);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0, 7, 9));
}

TEST_F(TweenTest, WorldMoveUnderAMovedParent) {
    Node* parent = Node::Create("Parent");
    parent->SetLocalPosition({10, 0, 0});
    node->SetParent(parent, false);
    // The target is in world space, so under a parent at x = 10 the local x ends at -10.
    Tweens::Move(node, {0, 0, 5}, 0.5f);
    Frames(4);
    ExpectVec(node->Position(), {0, 0, 5});
    ExpectVec(node->LocalPosition(), {-10, 0, 5});
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
    int completions = 0;
    // The loop count is the number of plays: one there and one back, 0.5 s each. The callback
    // waits for the last play, which ends on the start value.
    Tweens::LocalMove(node, {4, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completions; });
    Frames(4);
    ExpectVec(node->LocalPosition(), {4, 0, 0});
    Frames(2);
    ExpectVec(node->LocalPosition(), {2, 0, 0}); // halfway back
    Frames(2);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    bool completed = false;
    TweenHandle yoyo =
        Tweens::Scale(node, 1.2f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            completed = true;
        });
    Node* other = Node::Create("Other");
    // Without a loop type each play starts over from the beginning, as the last check shows.
    TweenHandle restart = Tweens::LocalMoveY(other, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
    Frames(8 * 25 + 2); // 25.25 s: halfway through the 51st play, a forward one
    EXPECT_TRUE(yoyo.IsActive());
    EXPECT_TRUE(restart.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(node->LocalScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(other->LocalPosition().y, 0.5f, 1e-4f);
    Frames(1); // three quarters into a forward play for both
    EXPECT_NEAR(node->LocalScale().x, 1.15f, 1e-4f);
    EXPECT_NEAR(other->LocalPosition().y, 0.75f, 1e-4f);
    Frames(2); // a quarter into the next play: yoyo runs backwards, restart begins again
    // Frame 205 is 25.625 s, a quarter into the 52nd play. Going back from 1.2 gives 1.2 - 0.05 =
    // 1.15, the same value as before by way of the other direction.
    EXPECT_NEAR(node->LocalScale().x, 1.15f, 1e-4f);
    EXPECT_NEAR(other->LocalPosition().y, 0.25f, 1e-4f);
}

TEST_F(TweenTest, RealTimeTweenFinishesWhileTheGameIsPaused) {
    Time::SetTimeScale(0.0f);
    Node* paused = Node::Create("Paused");
    bool realDone = false;
    // Four frames are exactly its 0.5 s, measured on the clock that ignores the time scale.
    Tweens::Scale(node, 0.0f, 0.5f).SetRealTime().OnComplete([&] { realDone = true; });
    TweenHandle game = Tweens::Scale(paused, 0.0f, 0.5f);
    Frames(4);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(node->LocalScale(), glm::vec3(0.0f));
    EXPECT_TRUE(game.IsActive());
    EXPECT_EQ(paused->LocalScale(), glm::vec3(1.0f));
    // The paused tween has lost nothing and needs its full 0.5 s from here.
    Time::SetTimeScale(1.0f);
    Frames(4);
    EXPECT_FALSE(game.IsActive());
    EXPECT_EQ(paused->LocalScale(), glm::vec3(0.0f));
}

TEST_F(TweenTest, DestroyingTheNodeKillsItsTweensWithoutCallbacks) {
    Node* child = Node::Create("Child", node);
    int callbacks = 0;
    float lastValue = -1.0f;
    TweenHandle own = Tweens::LocalMove(node, {1, 1, 1}, 1.0f).OnComplete([&] { ++callbacks; });
    TweenHandle onChild = Tweens::ShakeRotation(child, 0.15f, {5, 0, 5}).SetLoops(-1);
    // A value tween has no node of its own; the link ties its life to the child, which goes when
    // its parent is destroyed.
    TweenHandle linked = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { lastValue = v; }).SetLink(child);
    TweenHandle pulse = Tweens::ScalePulse(node, {{1.15f, 0.1f}, {0.9f, 0.15f}, {1.0f, 0.1f}});
    Frames(1);
    node->Destroy();
    Frames(1); // destroyed at the end of this frame
    // Taken after the removal, so any later call of the setter would change lastValue and show up
    // below.
    const float seen = lastValue;
    // Long enough for the tweens of finite length to have completed, had they survived, so the
    // zero callbacks mean something.
    Frames(10);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(onChild.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(lastValue, seen);
    EXPECT_EQ(engine.GetTweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    Node* other = Node::Create("Other");
    int completeCalls = 0, killCalls = 0;
    TweenHandle a =
        Tweens::LocalMove(node, {6, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completeCalls; });
    TweenHandle b =
        Tweens::LocalMove(other, {6, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++killCalls; });
    Frames(2);
    // With true the tween jumps to its target and reports completion; with false it stays where it
    // is, at 6 * 0.25 = 1.5, and stays silent.
    a.Kill(true);
    b.Kill(false);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(6, 0, 0));
    ExpectVec(other->LocalPosition(), {1.5f, 0, 0});
    EXPECT_EQ(completeCalls, 1);
    EXPECT_EQ(killCalls, 0);
    a.Kill(true); // a dead handle is harmless
    Frames(4);
    ExpectVec(other->LocalPosition(), {1.5f, 0, 0});
    EXPECT_EQ(completeCalls, 1);
}

TEST_F(TweenTest, CompletingAnEndlessTweenLandsOnItsTarget) {
    TweenHandle h = Tweens::Scale(node, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Frames(5); // backwards half of the second play
    // There is no last play to run to, so completing means the target value, even though the tween
    // was on its way back to 1.
    h.Kill(true);
    EXPECT_EQ(node->LocalScale(), glm::vec3(1.2f));
}

TEST_F(TweenTest, TweensOfANodeCanBeKilledTogether) {
    Tweens::LocalMove(node, {1, 0, 0}, 1.0f);
    Tweens::Scale(node, 2.0f, 1.0f);
    TweenHandle elsewhere = Tweens::Scale(Node::Create("Other"), 2.0f, 1.0f);
    // Returns how many tweens were ended, here with completion; the one on another node keeps
    // running.
    EXPECT_EQ(Tweens::Kill(node, true), 2);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(node->LocalScale(), glm::vec3(2.0f));
    EXPECT_TRUE(elsewhere.IsActive());
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsTakenWhenItEnds) {
    TweenHandle h = Tweens::LocalMove(node, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    // Only 0.375 s of the 0.5 s delay, so nothing has been written yet.
    Frames(3);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0.0f));
    node->SetLocalPosition({2, 0, 0}); // moved during the delay: the tween starts from here
    // The delay ends exactly on this frame with no time left over, so the tween has begun but its
    // elapsed time is still 0.
    Frames(1);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(2, 0, 0));
    EXPECT_EQ(h.Elapsed(), 0.0f);
    Frames(2);
    // Halfway from 2 to 4. A start value taken at creation would give 2 here.
    ExpectVec(node->LocalPosition(), {3, 0, 0});
    Frames(2);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(4, 0, 0));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    Tweens::DelayedCall(0.25f, [&] { ++calls; });
    // Adding 10 here and 1 above lets one counter show which call ran and when.
    Tweens::DelayedCall(0.0f, [&] { calls += 10; }); // "one frame later"
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 10);
    Frames(1);
    EXPECT_EQ(calls, 11);
    Frames(4);
    EXPECT_EQ(calls, 11);
}

TEST_F(TweenTest, ScalePulseEndsOnExactlyOne) {
    // 1.15 over 0.1 s, 0.9 over 0.15 s, 1.0 over 0.1 s, then exactly 1, in 1/80 s frames.
    TweenHandle pulse = Tweens::ScalePulse(node, {{1.15f, 0.1f}, {0.9f, 0.15f}, {1.0f, 0.1f}});
    // The length is the sum of the steps: 0.1 + 0.15 + 0.1.
    EXPECT_NEAR(pulse.Duration(), 0.35f, 1e-6f);
    // The trough starts above any scale in the pulse, so the first frame always replaces it.
    float peak = 1.0f, trough = 2.0f;
    int frames = 0;
    // The limit keeps a pulse that never ends from hanging the test.
    while (pulse.IsActive() && frames < 100) {
        engine.Frame(0.0125);
        ++frames;
        peak = std::max(peak, node->LocalScale().x);
        trough = std::min(trough, node->LocalScale().x);
        if (frames == 8) { // 0.1 s: the top of the first step
            EXPECT_NEAR(node->LocalScale().x, 1.15f, 1e-4f);
        }
        if (frames == 20) { // 0.25 s: the bottom of the second
            EXPECT_NEAR(node->LocalScale().x, 0.9f, 1e-4f);
        }
    }
    // 0.35 s / 0.0125 s is 28 frames. The step has no exact binary form, so the sum may cross the
    // end one frame early or late.
    EXPECT_NEAR(frames, 28, 1);
    EXPECT_NEAR(peak, 1.15f, 1e-4f);
    EXPECT_NEAR(trough, 0.9f, 1e-4f);
    EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, RestartingAPulseMidwayStillEndsOnOne) {
    TweenHandle pulse = Tweens::ScalePulse(node, {{1.05f, 0.1f}, {0.97f, 0.2f}, {1.0f, 0.1f}});
    // At 0.125 s the first pulse is 0.025 s into its second step.
    Frames(1);
    pulse.Kill();
    pulse = Tweens::ScalePulse(node, {{1.05f, 0.1f}, {0.97f, 0.2f}, {1.0f, 0.1f}});
    Frames(8);
    EXPECT_FALSE(pulse.IsActive());
    // The steps name absolute scales, so the end is 1 whatever scale the new pulse started from.
    EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, SequenceRunsStepsCallbacksAndJoinsInOrder) {
    std::vector<std::string> order;
    Node* other = Node::Create("Other");
    TweenHandle seq = Tweens::Sequence();
    // The joined scale starts together with the move and lasts until 0.5 s, the interval runs to
    // 0.75 s, then comes the callback, and the second move fills the time up to 1 s. The interval
    // counts from the longer of the two joined tweens, not from the end of the move.
    seq.Append(Tweens::LocalMoveX(node, 1.0f, 0.25f).OnComplete([&] { order.push_back("move"); }))
        .Join(Tweens::Scale(other, 2.0f, 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback([&] { order.push_back("callback"); })
        .Append(Tweens::LocalMoveX(node, 3.0f, 0.25f).SetEase(Ease::Linear));
    seq.OnComplete([&] { order.push_back("done"); });
    EXPECT_NEAR(seq.Duration(), 1.0f, 1e-6f);
    // At 0.25 s the move is done and the joined scale is only half through its time.
    Frames(2);
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    EXPECT_LT(other->LocalScale().x, 2.0f);
    Frames(4);
    EXPECT_EQ(other->LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(order, (std::vector<std::string>{"move", "callback"}));
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    Frames(1);
    // Halfway from 1 to 3. The step takes its start when its turn comes; a start of 0 from
    // creation time would give 1.5.
    EXPECT_NEAR(node->LocalPosition().x, 2.0f, 1e-5f);
    Frames(1);
    EXPECT_EQ(node->LocalPosition().x, 3.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"move", "callback", "done"}));
}

TEST_F(TweenTest, CompletingASequenceRunsEveryRemainingStep) {
    int calls = 0;
    TweenHandle seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(node, 1.0f, 1.0f))
        .AppendCallback([&] { ++calls; })
        .Append(Tweens::Scale(node, 3.0f, 1.0f));
    Frames(1);
    // Steps that have not begun are completed as well, in order, so the callback between them runs
    // and the scale lands on 3.
    seq.Kill(true);
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    EXPECT_EQ(node->LocalScale(), glm::vec3(3.0f));
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, FadeDrivesAColorTargetAndEndsWithIt) {
    // Held by pointer so that the test can destroy the target while a tween still uses it.
    auto swatch = std::make_unique<Swatch>();
    Tweens::Fade(swatch.get(), 0.0f, 0.5f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(swatch->color.a, 0.5f, 1e-6f);
    EXPECT_EQ(swatch->color.r, 1.0f);
    Frames(2);
    EXPECT_EQ(swatch->color.a, 0.0f);

    // Starts from the current (1, 1, 1, 0), so after half the time green has fallen to 0.5 and
    // alpha has risen to 0.5.
    Tweens::Color(swatch.get(), {1, 0, 0, 1}, 1.0f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(swatch->color.g, 0.5f, 1e-6f);
    EXPECT_NEAR(swatch->color.a, 0.5f, 1e-6f);
    swatch.reset(); // the target goes away mid-fade
    // These frames must not call into the destroyed target.
    Frames(8);
    EXPECT_EQ(engine.GetTweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, LinearPathKeepsAnEvenSpeedThroughItsWaypoints) {
    const glm::vec3 points[] = {{0, 0, 1}, {0, 0, 4}}; // lengths 1 and 3 from the origin
    Tweens::LocalPath(node, points, 1.0f).SetEase(Ease::Linear);
    // Time is shared out by length, not by waypoint: 1 of 4 units is reached after a quarter,
    // where an even split per section would be at 0.5.
    Frames(2); // a quarter of the length: the first waypoint
    ExpectVec(node->LocalPosition(), {0, 0, 1});
    Frames(4);
    ExpectVec(node->LocalPosition(), {0, 0, 3});
    Frames(2);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0, 0, 4));
}

TEST_F(TweenTest, CurvedPathPassesThroughEveryWaypointAndFacesAlongIt) {
    node->SetPosition({0, 0, 0});
    const glm::vec3 points[] = {{4, 0, 4}, {8, 0, 0}};
    Tweens::Path(node, points, 1.0f, {PathType::CatmullRom, 10, true}).SetEase(Ease::Linear);
    float bestDistance = 100.0f;
    for (int i = 0; i < 64; ++i) {
        engine.Frame(1.0 / 64.0);
        // Frames sample the curve and seldom hit the waypoint itself. The path is over 11.3 units
        // long, so 64 frames are roughly 0.18 apart, and the closest one should fall within 0.15.
        bestDistance = std::min(bestDistance, glm::distance(node->Position(), glm::vec3(4, 0, 4)));
        if (i == 8) // early on the curve heads up and to the right
        {
            const glm::vec3 forward = node->Forward();
            EXPECT_GT(forward.x, 0.1f);
            EXPECT_GT(forward.z, 0.1f);
        }
    }
    EXPECT_LT(bestDistance, 0.15f);
    ExpectVec(node->Position(), {8, 0, 0});
    // The curve comes down from z = 4 to z = 0, so a node that faces along it has to look towards
    // -z.
    const glm::vec3 forward = node->Forward(); // arriving downwards in z
    EXPECT_LT(forward.z, -0.3f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndReturnsHome) {
    node->SetLocalEulerAngles({0, 30, 0});
    const glm::quat home = node->LocalRotation();
    Node* other = Node::Create("Other");
    other->SetLocalPosition({1, 2, 3});
    Tweens::ShakeRotation(node, 0.5f, {5, 0, 5}, 10, 90);
    Tweens::ShakePosition(other, 0.5f, {0.5f, 0.0f, 0.0f}, 20, 45);
    bool moved = false;
    // 32 steps of 1/64 s are exactly the 0.5 s of both shakes, so the checks after the loop see
    // them finished.
    for (int i = 0; i < 32; ++i) {
        engine.Frame(1.0 / 64.0);
        // Undoing the home rotation leaves only what the shake added, so its angle can be compared
        // with the strength.
        const glm::quat offset = glm::inverse(home) * node->LocalRotation();
        const float angle = glm::degrees(glm::angle(offset));
        // Two offsets of 5 degrees at right angles make about √50 = 7.07 degrees, hence the limit.
        EXPECT_LE(angle, 7.1f); // at most 5 degrees about x and z together
        const glm::vec3 p = other->LocalPosition();
        EXPECT_LE(std::abs(p.x - 1.0f), 0.5001f);
        // Axes without strength have to stay exactly as they were.
        EXPECT_EQ(p.y, 2.0f);
        EXPECT_EQ(p.z, 3.0f);
        // Without this, a shake that never moved would pass all the limits above.
        moved = moved || angle > 0.5f;
    }
    EXPECT_TRUE(moved);
    // A dot product of 1 between unit quaternions means the same rotation.
    EXPECT_NEAR(glm::dot(node->LocalRotation(), home), 1.0f, 1e-5f);
    EXPECT_EQ(other->LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrRunPastAFullTurn) {
    Tweens::Rotate(node, {0, 270, 0}, 0.5f).SetEase(Ease::Linear);
    Frames(2); // short way from 0 to 270 is -90: halfway is -45 (315)
    EXPECT_NEAR(node->EulerAngles().y, 315.0f, 0.01f);
    Frames(2);

    Node* wheel = Node::Create("Wheel");
    wheel->SetLocalEulerAngles({0, 0, 30});
    std::vector<float> angles;
    // The target is 1020 degrees, 990 past the start, and is not cut down to the shorter way
    // round.
    Tweens::LocalRotate(wheel, {0, 0, 30 + 1080 - 90}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(8);
    EXPECT_NEAR(wheel->LocalEulerAngles().z, 300.0f, 0.01f); // 30 + 990 - 720
    Node* local = Node::Create("Local");
    Tweens::LocalRotateQuaternion(local, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), 0.25f);
    Frames(2);
    EXPECT_NEAR(local->LocalEulerAngles().x, 90.0f, 0.01f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Node* other = Node::Create("Other");
    TweenHandle victim = Tweens::LocalMoveX(other, 5.0f, 2.0f);
    TweenHandle chained;
    // Runs while the engine is stepping the tweens, so killing one and adding another here must
    // not upset that pass.
    Tweens::LocalMoveX(node, 1.0f, 0.25f).OnComplete([&] {
        victim.Kill();
        chained = Tweens::LocalMoveX(node, 2.0f, 0.25f).SetEase(Ease::Linear);
    });
    Frames(2);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(chained.IsActive());
    // The chained tween takes no step in the frame that created it, so x is still exactly 1.
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    Frames(1);
    EXPECT_NEAR(node->LocalPosition().x, 1.5f, 1e-5f);
    Frames(1);
    EXPECT_EQ(node->LocalPosition().x, 2.0f);
}

TEST_F(TweenTest, PausedTweensHoldStill) {
    TweenHandle h = Tweens::LocalMoveX(node, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    Frames(4);
    // Four paused frames add nothing: the value is that of 0.25 s, and playing on continues from
    // there without a jump to catch up.
    EXPECT_NEAR(node->LocalPosition().x, 0.25f, 1e-6f);
    h.Play();
    Frames(2);
    EXPECT_NEAR(node->LocalPosition().x, 0.5f, 1e-6f);
}

TEST_F(TweenTest, NullTargetsGiveDeadHandlesAndAWarning) {
    LogCapture log;
    // The chained setters have to accept a dead handle, since callers do not check between the
    // calls.
    TweenHandle h = Tweens::LocalMove(nullptr, {1, 1, 1}, 1.0f).SetEase(Ease::Linear).OnComplete([] {});
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(Tweens::Fade(nullptr, 0.0f, 1.0f).IsActive());
    // One warning for each factory call and none for the setters chained to it.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Tween:"), 2u);
    Frames(1);
}

TEST_F(TweenTest, ValueTweensFeedTheirSetters) {
    float f = 0.0f;
    glm::vec3 v(0.0f);
    // The setters hold references to locals, so both tweens have to finish within the test; they
    // do so on the fourth frame.
    Tweens::Float(10.0f, 20.0f, 0.5f, [&](float x) { f = x; }).SetEase(Ease::Linear);
    Tweens::Vector({0, 0, 0}, {2, 4, 6}, 0.5f, [&](const glm::vec3& x) { v = x; }).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(f, 15.0f);
    ExpectVec(v, {1, 2, 3});
    Frames(2);
    EXPECT_EQ(f, 20.0f);
    EXPECT_EQ(v, glm::vec3(2, 4, 6));
}

TEST_F(TweenTest, AReusedSlotStartsWithEveryDefaultAgain) {
    int firstCompletions = 0;
    // Gives the ease, loops, delay and callback values other than the defaults, so anything that
    // survives the reuse will show below.
    TweenHandle first = Tweens::LocalMove(node, {4, 0, 0}, 1.0f)
                            .SetEase(Ease::OutBack)
                            .SetLoops(3, LoopType::Yoyo)
                            .SetDelay(0.5f)
                            .OnComplete([&] { ++firstCompletions; });
    first.Kill(false);
    Frames(1); // the slot is free again after the tick
    node->SetLocalPosition({0, 0, 0});
    TweenHandle second = Tweens::LocalMove(node, {8, 0, 0}, 1.0f).SetEase(Ease::Linear);
    EXPECT_FALSE(first.IsActive()) << "the old handle must not see the new tween";
    Frames(2); // no delay left over, no back overshoot
    // A quarter of 8. A leftover delay would still hold the node at 0.
    ExpectVec(node->LocalPosition(), {2, 0, 0});
    Frames(6); // one play: no loops left over, no old callback
    EXPECT_EQ(node->LocalPosition(), glm::vec3(8, 0, 0));
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(firstCompletions, 0);
}
