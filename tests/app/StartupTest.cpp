// What a bug report needs from the start of a run, the version everyone reads, and a windowed start
// where there is no screen.

#include "core/Version.h"
#include "game/Launch.h"
#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

using testing_support::RunGame;
using testing_support::TempDir;

// Starts the built game with different options and checks what it prints, which libraries it loads
// and how it behaves without a display. RunGame supplies the exit code and output of each run, and
// Count turns a search into a number, so a test can demand that a line appears exactly once. Count
// resumes after the end of each match, so overlapping matches are not counted twice.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(StartupTest, TheVersionComesFromTheBuildsProjectLine) {
    // Taking the expected version from the build file means a version bump needs no edit here.
    std::ifstream file(std::string(FF_SOURCE_DIR) + "/CMakeLists.txt");
    std::stringstream text;
    text << file.rdbuf();
    std::smatch match;
    const std::string cmake = text.str();
    // The group captures only digits and dots, so "project(name VERSION 1.2.3" yields "1.2.3".
    ASSERT_TRUE(std::regex_search(cmake, match, std::regex(R"(project\(\w+ VERSION ([0-9.]+))")));
    EXPECT_EQ(std::string(GameVersion()), match[1].str());
    EXPECT_EQ(std::string(Launch::VERSION), match[1].str());
    const auto r = RunGame({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    // The whole output is compared, so the version option must not print any startup lines besides
    // this one.
    EXPECT_EQ(r.output, "forest-factory " + match[1].str() + "\n");
}

TEST(StartupTest, AHeadlessStartNamesVersionDriversAndFoldersOnceEach) {
    TempDir save;
    const auto r = RunGame({"--headless", "--frames", "5", "--save-dir", save.Path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& line :
         {std::string(" Factory Version:") + GameVersion(), std::string("Video driver: none"),
          std::string("Audio driver: none (headless)"), "Save folder: " + save.Path().string(),
          std::string("Assets folder: ")})
        EXPECT_EQ(Count(r.output, line), 1u) << line << "\n" << r.output;
}

TEST(StartupTest, AWindowedStartAlsoNamesTheGlVendorRendererAndVersion) {
    TempDir save;
    const auto r = RunGame({"--frames", "3", "--save-dir", save.Path().string()},
                           {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Count(r.output, "Video driver: offscreen"), 1u) << r.output;
    EXPECT_EQ(Count(r.output, "Audio driver: "), 1u) << r.output;
    // Vendor and renderer must not be empty and the version must begin with a digit, so bare
    // labels do not match.
    const std::regex gl(R"(GL vendor: [^,\n]+, renderer: [^\n]+, version: [0-9])");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(r.output.begin(), r.output.end(), gl), std::sregex_iterator()), 1)
        << r.output;
}

// Every shared library a run opened, from the dynamic loader's own account.
std::string OpenedLibraries(std::vector<std::string> args, std::vector<std::string> env) {
    // The trace gets a folder of its own, so that the loop below reads nothing but the loader's
    // files.
    TempDir save, trace;
    args.insert(args.end(), {"--save-dir", save.Path().string()});
    // The loader appends the process id to this name, so the resulting files are found by listing
    // the folder.
    env.insert(env.end(), {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (trace.Path() / "ld").string()});
    const auto r = RunGame(args, env);
    // The fatal ASSERT macros work only in functions returning void, so this helper uses EXPECT.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::string opened;
    for (const auto& file : std::filesystem::directory_iterator(trace.Path())) {
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        opened += text.str();
    }
    return opened;
}

TEST(StartupTest, OnlyAWindowedRunOpensSdlAndItsLibraries) {
    // SDL2 binds some fifty libraries as it loads; a windowless run (tests, the bot) needs none.
    const std::string headless = OpenedLibraries({"--headless", "--frames", "3"}, {});
    // An empty trace would also contain no SDL, so first prove that the trace recorded a library
    // the game does load.
    ASSERT_NE(headless.find("file=libsqlite3"), std::string::npos) << "no loader trace:\n" << headless;
    EXPECT_EQ(headless.find("libSDL2"), std::string::npos) << headless;
    const std::string windowed =
        OpenedLibraries({"--frames", "3"}, {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    // A full loader trace is very long, so a failure prints only its first 4000 characters.
    EXPECT_NE(windowed.find("file=libSDL2-2.0.so.0"), std::string::npos) << windowed.substr(0, 4000);
}

TEST(StartupTest, AWindowedStartWithNoDisplaySaysSoAndSuggestsHeadless) {
    // The empty runtime folder matters because a Wayland client may look for a default socket
    // there even when WAYLAND_DISPLAY is unset.
    TempDir save, runtime;
    // A bare name unsets the variable in the child (glibc's putenv), so no display is reachable.
    const auto r = RunGame(
        {"--frames", "3", "--save-dir", save.Path().string()},
        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + runtime.Path().string()});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(Count(r.output, "--headless"), 1u) << r.output;
    EXPECT_NE(r.output.find("forest-factory: no display found"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Launch Awake"), std::string::npos) << "the game must not boot unseen";
    // The refusal has to come before the preference store is created, so the save folder stays
    // without one.
    EXPECT_FALSE(std::filesystem::exists(save.Path() / "prefs.sqlite3"));
}

} // namespace
