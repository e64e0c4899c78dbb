/*
 * Runs coroutines on the engine's RoutineScheduler and checks when they start, suspend, resume and
 * end. The routines write to a shared journal, so the order of its entries is the order in which
 * their code ran. Start carries a routine to its first suspension within the call, and Frame()
 * then moves the engine on by a sixtieth of a second and resumes what is due.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

class RoutineTest : public ::testing::Test {
protected:
    // Declared before the engine and so destroyed after it, which keeps the journal alive as long
    // as the scheduler may still hold routines that write to it.
    std::vector<std::string> journal;
    Engine engine;
    RoutineScheduler& routines = engine.Routines();

    // The tag is taken by value because a coroutine stores its parameters in its own frame; a
    // reference to a temporary would dangle after the first suspension. The end entry is written
    // in the same resumption as the last frame entry.
    Routine Steps(std::string tag, int frames) {
        journal.push_back(tag + ":begin");
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
            journal.push_back(tag + ":frame" + std::to_string(Time::FrameCount()));
        }
        journal.push_back(tag + ":end");
    }
    Routine Immediate(std::string tag) {
        journal.push_back(tag);
        // This is what makes the function a coroutine, as its body has nothing else to await.
        co_return;
    }
    void Frame() { engine.Frame(1.0 / 60.0); }
};

TEST_F(RoutineTest, StartRunsToTheFirstSuspensionInsideTheCall) {
    auto handle = routines.Start(Steps("a", 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"a:begin"}));
    EXPECT_TRUE(handle.IsRunning());

    auto done = routines.Start(Immediate("b"));
    EXPECT_TRUE(done.IsDone()); // a routine that never suspends is finished when Start returns
}

TEST_F(RoutineTest, NextFrameResumesInTheFollowingFrameOnly) {
    Frame(); // frame 1
    routines.Start(Steps("a", 2));
    Frame(); // frame 2
    Frame(); // frame 3
    EXPECT_EQ(journal, (std::vector<std::string>{"a:begin", "a:frame2", "a:frame3", "a:end"}));
}

TEST_F(RoutineTest, WaitingOnAFinishedRoutineContinuesInTheSameFrame) {
    auto finished = routines.Start(Immediate("inner"));
    // The handle is a parameter, so it is copied into the coroutine's frame. Captures stay in the
    // lambda object instead, so the lambda has to be a named variable that lives until the routine
    // has finished.
    auto outer = [&](RoutineHandle h) -> Routine {
        co_await h;
        journal.push_back("outer after");
    };
    auto handle = routines.Start(outer(finished));
    // No frame has run yet, so waiting on a finished routine did not put the outer one off.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(journal.back(), "outer after");
}

TEST_F(RoutineTest, WaitingOnARunningRoutineResumesWhenItFinishesInThatFrame) {
    auto inner = routines.Start(Steps("inner", 2));
    auto outer = [&](RoutineHandle h) -> Routine {
        co_await h;
        journal.push_back("outer@" + std::to_string(Time::FrameCount()));
    };
    routines.Start(outer(inner));
    Frame();
    Frame();
    ASSERT_GE(journal.size(), 2u);
    // The inner routine ends in frame 2, and the outer one continues directly after it in that
    // frame, not in frame 3.
    EXPECT_EQ(journal[journal.size() - 2], "inner:end");
    EXPECT_EQ(journal.back(), "outer@2");
}

TEST_F(RoutineTest, AwaitingAnUnstartedRoutineStartsItAndWaits) {
    auto outer = [&]() -> Routine {
        co_await Steps("child", 1);
        journal.push_back("parent done");
    };
    routines.Start(outer());
    // The child's first entry is already there when Start returns, so awaiting it started it at
    // once.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:begin"}));
    Frame();
    EXPECT_EQ(journal.back(), "parent done");
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    auto waitGame = [&]() -> Routine {
        co_await WaitSeconds{0.5};
        journal.push_back("game");
    };
    auto waitReal = [&]() -> Routine {
        co_await WaitRealSeconds{0.5};
        journal.push_back("real");
    };
    Time::SetTimeScale(0.0f);
    routines.Start(waitGame());
    routines.Start(waitReal());
    // 40 frames of 1/60 s make about 0.67 s, enough for the real wait of 0.5 s, while a time scale
    // of 0 holds game time still.
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, StopByEachKeyEndsTheRoutine) {
    enum class Key { Handle, Routine, Name };
    for (Key key : {Key::Handle, Key::Routine, Key::Name}) {
        journal.clear();
        // Kept in a variable because one of the cases stops the routine through this object.
        Routine r = Steps("s", 3);
        RoutineHandle h = routines.Start(r, "stepper");
        switch (key) {
        case Key::Handle:
            routines.Stop(h);
            break;
        case Key::Routine:
            routines.Stop(r);
            break;
        case Key::Name:
            routines.Stop("stepper");
            break;
        }
        // Stopping takes effect within the call; the two frames after it show that nothing resumes
        // later.
        EXPECT_TRUE(h.IsDone());
        Frame();
        Frame();
        EXPECT_EQ(journal, (std::vector<std::string>{"s:begin"})) << static_cast<int>(key);
    }
    // Stopping what is not running does nothing.
    routines.Stop("nobody");
    routines.Stop(RoutineHandle());
    EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutineTest, StopByNameLeavesOtherRoutinesRunning) {
    routines.Start(Steps("a", 1), "a");
    routines.Start(Steps("b", 1), "b");
    routines.Stop("a");
    Frame();
    EXPECT_EQ(journal.back(), "b:end");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:end"), 0);
}

TEST_F(RoutineTest, RoutinesStopWhenTheirOwnerNodeIsDestroyed) {
    Node* owner = Node::Create("Owner");
    routines.Start(Steps("owned", 3), {}, owner);
    owner->Destroy();
    Frame();
    Frame();
    // Had the routine outlived its owner, the two frames would have added two more entries.
    EXPECT_EQ(journal, (std::vector<std::string>{"owned:begin"}));
    EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedInsideATickWaitsForTheNextFrame) {
    auto spawner = [&]() -> Routine {
        co_await NextFrame{};
        // Runs while the scheduler is ticking, so the new routine joins in the middle of the tick
        // and must not be resumed by that same tick.
        routines.Start(Steps("spawned", 1));
    };
    routines.Start(spawner());
    Frame(); // spawner resumes and starts the child, which suspends
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned:begin"}));
    Frame();
    EXPECT_EQ(journal.back(), "spawned:end");
}

TEST_F(RoutineTest, AnExceptionInARoutineIsLoggedAndEndsIt) {
    auto thrower = [&]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    LogCapture capture;
    auto h = routines.Start(thrower(), "thrower");
    // The exception is thrown in here and must not escape from the engine's frame; the capture has
    // to exist by now to see the log entry.
    Frame();
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
}

} // namespace
