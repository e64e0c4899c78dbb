// The finger's targets as data: the shipped file names a node for every moment of the tutorial,
// and a damaged file costs the finger, never the game.

#include "meta/TutorialTargets.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

namespace {

using engine::LogLevel;

// Ties the shipped data to the FingerPoint enumeration: a point added to the enumeration without
// an entry in the file stops this test at the ASSERT inside the loop, and one without a hint fails
// right after it.
TEST(TutorialTargetsTest, TheShippedFileGivesEveryPointANode) {
    // The capture has to exist before Load runs, or messages logged while loading would not be in
    // it.
    engine::LogCapture log;
    engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    const TutorialTargets targets = TutorialTargets::Load();
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, ""));
    // An ASSERT here because the lines below dereference the optional.
    ASSERT_TRUE(targets.Finger().has_value());
    EXPECT_EQ(targets.Finger()->owner, "MainWindow");
    EXPECT_EQ(targets.Finger()->path, "Root/Finger");
    // Value 0 is skipped, and the loop relies on the remaining points being numbered without gaps
    // up to POINT_COUNT - 1. None is the point that must have no target, as checked below.
    for (std::size_t i = 1; i < TutorialTargets::POINT_COUNT; ++i) {
        const auto point = static_cast<FingerPoint>(i);
        // Every pass fails at the same source lines, so the trace is what tells which point is
        // wrong.
        SCOPED_TRACE(std::string(FingerPointName(point)));
        ASSERT_NE(targets.Find(point), nullptr);
        EXPECT_FALSE(targets.Find(point)->hint.empty()) << "every point has its line under the finger";
    }
    EXPECT_EQ(targets.Find(FingerPoint::ControlRoom)->hint, "Tap the control room");
    EXPECT_EQ(targets.Find(FingerPoint::None), nullptr);

    // From here one sample of each kind of target is checked field by field: a scene node on the
    // platform, one on a numbered floor, a node in a window, and a bare place on the screen.
    const TutorialTarget* room = targets.Find(FingerPoint::ControlRoom);
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->IsUI());
    EXPECT_EQ(room->owner, "Platform");
    const TutorialTarget* floor = targets.Find(FingerPoint::FirstFloor);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->owner, "FloorView");
    // Floors count from 1, so this is the floor's number and not an index.
    EXPECT_EQ(floor->floor, 1);
    const TutorialTarget* close = targets.Find(FingerPoint::CtrlRoomCloseButton);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->IsUI());
    EXPECT_EQ(close->owner, "CtrlRoomUpgradeWindow");
    EXPECT_EQ(close->path, "Root/Page/btnClose");
    const TutorialTarget* centre = targets.Find(FingerPoint::ScreenCentre);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->space, TutorialTarget::Space::Screen);
    EXPECT_TRUE(centre->press);
}

// Each case puts one bad ControlRoom entry into an otherwise good file. The point must then have
// no target, its neighbour must load untouched, and the log must name the file, the point and the
// reason.
TEST(TutorialTargetsTest, BadEntriesAreLeftOutByNameAndTheRestKept) {
    struct Case {
        const char* entry;
        const char* error;
    };
    // The first two cases are the two ways to break the "exactly one" rule: no kind of node at
    // all, and two at once. Floor 0 is the nearest value below the allowed range.
    const Case cases[] = {
        {R"({"path": "Root/x"})", "needs exactly one of window, scene or screen"},
        {R"({"window": "A", "scene": "Platform"})", "needs exactly one of window, scene or screen"},
        {R"({"window": 3})", "window is not a string"},
        {R"({"scene": "Ground"})", "must be Platform or FloorView"},
        {R"({"scene": "FloorView"})", "without a floor"},
        {R"({"scene": "FloorView", "floor": 0})", "whole number from 1"},
        {R"({"screen": "corner"})", "must be \"centre\""},
        {R"({"window": "W", "press": "yes"})", "press is not true or false"},
        {R"([1])", "is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A fresh capture per case, so an error logged by an earlier case cannot satisfy this one.
        engine::LogCapture log;
        // The entry is spliced in as raw JSON, so it must itself be valid JSON. A syntax error
        // would break the whole document and test something else.
        const std::string text = std::string(R"({"finger": {"window": "MainWindow", "path": "Root/Finger"},
            "targets": {"ControlRoom": )") +
                                 c.entry + R"(, "MachineCloseButton": {"window": "M", "path": "p"}}})";
        const TutorialTargets targets = TutorialTargets::Parse(text, "test.json");
        EXPECT_EQ(targets.Find(FingerPoint::ControlRoom), nullptr);
        ASSERT_NE(targets.Find(FingerPoint::MachineCloseButton), nullptr);
        EXPECT_EQ(targets.Find(FingerPoint::MachineCloseButton)->path, "p");
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "test.json: ControlRoom"));
    }
}

// A wrong hint costs less than a wrong node: the number 5 is reported and the hint stays empty,
// but the point keeps its path and can still be shown.
TEST(TutorialTargetsTest, AHintThatIsNotTextIsDroppedAndThePointKept) {
    engine::LogCapture log;
    const TutorialTargets targets = TutorialTargets::Parse(
        R"({"finger": {"window": "MainWindow", "path": "Root/Finger"},
            "targets": {"ControlRoom": {"scene": "Platform", "path": "CtrlRoom", "hint": 5}}})",
        "test.json");
    const TutorialTarget* room = targets.Find(FingerPoint::ControlRoom);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->path, "CtrlRoom");
    EXPECT_TRUE(room->hint.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "test.json: ControlRoom.hint is not a string"));
}

// Three degrees of damage, each with its own message: text that is not JSON, JSON that lacks the
// finger and the points, and no file at all.
TEST(TutorialTargetsTest, AMissingOrBrokenFileLeavesNoFingerAndSaysWhy) {
    {
        engine::LogCapture log;
        const TutorialTargets targets = TutorialTargets::Parse("{ not json", "broken.json");
        EXPECT_FALSE(targets.Finger().has_value());
        EXPECT_EQ(targets.Find(FingerPoint::ControlRoom), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json: not a JSON object"));
    }
    {
        engine::LogCapture log;
        // Nowhere has a valid body, so only its name is at fault. An unknown name is a warning,
        // while a known point without a target is an error.
        const TutorialTargets targets =
            TutorialTargets::Parse(R"({"targets": {"Nowhere": {"screen": "centre"}}})", "short.json");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "short.json: no finger node"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown finger point Nowhere"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "no target for ControlRoom"));
    }
    {
        engine::LogCapture log;
        // The folder is set by a static call, so a test that needs the shipped files sets its own
        // folder before loading.
        engine::Paths::SetAssetsDir("/nonexistent-assets");
        const TutorialTargets targets = TutorialTargets::Load();
        EXPECT_EQ(targets.Find(FingerPoint::ScreenCentre), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the tutorial shows no finger"));
    }
}

} // namespace
