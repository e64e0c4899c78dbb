/*
 * Calls ParseOptions with hand-built argument lists and checks its answer: nullopt lets the run go
 * on, while a number is the code to exit with, 0 for help and version and 2 for a bad value.
 * Several cases need real files and folders, because paths are checked on disk while parsing.
 */
#include "app/Options.h"

#include "support/TestSupport.h"

#include <clocale>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Takes the arguments by value because argv needs writable characters that live through the call.
// The program name goes first, as in a real argv, so parsing starts at index 1.
std::optional<int> Parse(std::vector<std::string> args, Options& out) {
    static char program[] = "forest-factory";
    std::vector<char*> argv{program};
    for (auto& a : args)
        argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(OptionsTest, ReadsDecimalNumbersUnderACommaLocale) {
    // The locale must be installed, or the test stops here. It writes decimals with a comma, so a
    // parser that follows the locale would read "0.5" as 0 and stop at the point.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    Options o;
    EXPECT_EQ(Parse({"--headless", "--dt", "0.5", "--seconds", "1.5", "--clock-speed", "2.5"}, o),
              std::nullopt);
    // The locale belongs to the whole process, so it is put back before later tests run.
    std::setlocale(LC_ALL, "C");
    // These three values are exact in binary, so plain equality holds.
    EXPECT_EQ(o.dt, 0.5);
    EXPECT_EQ(o.seconds, 1.5);
    EXPECT_EQ(o.clockSpeed, 2.5);
}

TEST(OptionsTest, BadValuesExitWithTwo) {
    // A value must be read to its end: "1,5" may not pass as 1, nor "1.5" as a whole number of
    // seconds.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "0"}, {"--frames", "-3"},      {"--frames", "x"}, {"--dt", "0"},
        {"--dt", "1,5"},   {"--seconds", "-1"},     {"--seed", "-1"},  {"--clock-start", "1.5"},
        {"--lang", "fr"},  {"--log-level", "loud"}, {"--unknown"},     {"--assets", "/no/such/dir"},
    };
    for (const auto& args : bad) {
        Options o;
        EXPECT_EQ(Parse(args, o), 2) << args[0];
    }
}

// Values that once slipped through: each must stop the process with 2 before anything boots.
TEST(OptionsTest, HostileValuesExitWithTwoBeforeTheBoot) {
    testing_support::TempDir dir;
    const std::string file = (dir.Path() / "a-file").string();
    // A regular file, used below where a folder is needed, both as the folder itself and as a
    // parent.
    std::ofstream(file) << "x";
    const std::string readOnly = (dir.Path() / "read-only").string();
    std::filesystem::create_directory(readOnly);
    // Mode 0500 lets the owner list and enter the folder but not create a file in it.
    chmod(readOnly.c_str(), 0500);
    const bool isRoot = geteuid() == 0;
    struct Case {
        std::vector<std::string> args;
        bool skipAsRoot = false; // root writes anywhere
    };
    // 253402300800 is one above the largest clock start accepted in the edge test below.
    const std::vector<Case> hostile = {
        {{"--seconds", ""}},
        {{"--dt", ""}},
        {{"--clock-speed", ""}},
        {{"--frames", ""}},
        {{"--seed", ""}},
        {{"--clock-start", ""}},
        {{"--seconds", " "}},
        {{"--dt", "nan"}},
        {{"--seconds", "inf"}},
        // More frame times than memory can hold.
        {{"--frames", "18446744073709551615", "--benchmark"}},
        {{"--frames", "4000000000", "--benchmark"}},
        // Years the clock cannot spell.
        {{"--clock-start", "9223372036854775807"}},
        {{"--clock-start", "253402300800"}},
        {{"--clock-start", "99999999999999"}},
        {{"--save-dir", file}},
        {{"--save-dir", file + "/inside"}},
        {{"--screenshot", file + "/shot.png"}},
        {{"--screenshot", (dir.Path() / "no-such-folder" / "shot.png").string()}},
        {{"--screenshot", dir.Path().string()}},
        {{"--screenshot", readOnly + "/shot.png"}, true},
    };
    for (const Case& c : hostile) {
        if (c.skipAsRoot && isRoot)
            continue;
        Options o;
        std::string joined;
        // The quotes make empty and blank values visible in a failure message.
        for (const auto& a : c.args)
            joined += "'" + a + "' ";
        EXPECT_EQ(Parse(c.args, o), 2) << joined;
    }
    chmod(readOnly.c_str(), 0700);
}

TEST(OptionsTest, ValuesAtTheEdgesOfTheirRangesAreAccepted) {
    testing_support::TempDir dir;
    // The largest 64-bit frame count is fine here but refused above with the benchmark flag, which
    // has to hold a time for each frame. The benchmark's limit lies somewhere from 10000000 up to
    // below 4000000000.
    const std::vector<std::vector<std::string>> fine = {
        {"--clock-start", "0"},
        {"--clock-start", "253402300799"},
        {"--frames", "10000000", "--benchmark"},
        {"--frames", "18446744073709551615"},
        {"--save-dir", (dir.Path() / "new" / "folder").string()},
        {"--screenshot", (dir.Path() / "shot.png").string()},
    };
    for (const auto& args : fine) {
        Options o;
        EXPECT_EQ(Parse(args, o), std::nullopt) << args[0] << " " << args[1];
    }
    // Checking a screenshot path leaves nothing behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot.png"));
}

TEST(OptionsTest, HelpAndVersionExitWithZero) {
    Options o;
    // An optional holding 0 is not nullopt: the process still stops, but with success.
    EXPECT_EQ(Parse({"--help"}, o), 0);
    EXPECT_EQ(Parse({"--version"}, o), 0);
}

TEST(OptionsTest, DefaultsWhenNothingIsGiven) {
    Options o;
    EXPECT_EQ(Parse({}, o), std::nullopt);
    EXPECT_FALSE(o.headless);
    EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60.0);
    // Left unset rather than 0, so no limit can be told from a given one.
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_FALSE(o.seedGiven);
}

} // namespace
