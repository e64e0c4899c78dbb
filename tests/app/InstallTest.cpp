// The install and the Debian package: what lands where, that the installed game runs on its own
// assets, that the desktop entry is valid, and that the package stays inside /usr.

#include "core/Version.h"
#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

// Relative to the prefix; the same list is checked in the package under ./usr/.
const char* const INSTALLED_FILES[] = {
    "bin/forest-factory",
    "share/forest-factory/refdata/floor.txt",
    "share/forest-factory/fonts/Roboto-Regular.ttf",
    "share/forest-factory/fonts/wqy-microhei.ttc",
    "share/forest-factory/Sound/bgm_forest.wav",
    "share/forest-factory/Sound/tap.wav",
    "share/applications/forest-factory.desktop",
    "share/icons/hicolor/scalable/apps/forest-factory.svg",
    "share/icons/hicolor/48x48/apps/forest-factory.png",
    "share/icons/hicolor/256x256/apps/forest-factory.png",
};

// A file that cannot be opened reads as empty text, so the searches in the caller fail instead of
// this function throwing.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(InstallTest, TheInstalledGameRunsOnItsOwnAssetsWithoutTheFlag) {
    TempDir prefix;
    // Copies an already built tree into a temporary prefix; the build has to be finished before
    // this test runs.
    const auto install =
        RunProcess(FF_CMAKE_COMMAND, {"--install", FF_BUILD_DIR, "--prefix", prefix.Path().string()});
    ASSERT_EQ(install.exitCode, 0) << install.output;
    for (const char* file : INSTALLED_FILES)
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix.Path() / file)) << file;

    // Runs the installed copy without the assets flag, so it has to find the shared folder from
    // its own place in bin.
    const auto run =
        RunProcess((prefix.Path() / "bin" / "forest-factory").string(),
                   {"--headless", "--frames", "60", "--save-dir", (prefix.Path() / "save").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto share = prefix.Path() / "share" / "forest-factory";
    // The closing newline pins the whole path. Without this check, a game that fell back to the
    // assets of the source tree would pass on a developer's machine and fail on a player's.
    EXPECT_NE(run.output.find("Assets folder: " + share.string() + "\n"), std::string::npos) << run.output;
    // The log is searched as well as the exit code, since a run can reach its last frame with an
    // asset missing.
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << "an asset went missing:\n" << run.output;
    EXPECT_EQ(run.output.find("Failed Load"), std::string::npos) << run.output;
}

TEST(InstallTest, TheDesktopEntryIsValidAndNamesTheInstalledProgramAndIcon) {
    const std::filesystem::path entry = std::string(FF_SOURCE_DIR) + "/dist/linux/forest-factory.desktop";
    // Needs desktop-file-validate on the machine that runs the tests.
    const auto check = RunProcess("desktop-file-validate", {entry.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output, "") << "hints and warnings count too";
    const std::string text = ReadText(entry);
    // The newlines on both sides pin the whole line, so an added argument or a full path after
    // Exec= would fail.
    EXPECT_NE(text.find("\nExec=forest-factory\n"), std::string::npos);
    EXPECT_NE(text.find("\nIcon=forest-factory\n"), std::string::npos);
    // Left open at the end, because more categories may follow Game.
    EXPECT_NE(text.find("\nCategories=Game;"), std::string::npos);
}

TEST(InstallTest, TheDebianPackageHoldsTheGameUnderUsrWithItsDependenciesAndNoScripts) {
    TempDir out;
    // Packs from the build tree's own configuration, with the output sent to the temporary folder
    // so that no package is left in the build.
    const auto pack = RunProcess(FF_CPACK_COMMAND,
                                 {"-G", "DEB", "--config", std::string(FF_BUILD_DIR) + "/CPackConfig.cmake",
                                  "-B", out.Path().string()});
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    // The file name is built from the game's version, so a package version that drifts from it
    // fails here as a missing file.
    const auto deb = out.Path() / (std::string("forest-factory_") + GameVersion() + "_amd64.deb");
    ASSERT_TRUE(std::filesystem::is_regular_file(deb)) << pack.output;

    const auto info = RunProcess("dpkg-deb", {"--info", deb.string()});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find(" Package: forest-factory\n"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find(std::string(" Version: ") + GameVersion() + "\n"), std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find(" Description: "), std::string::npos) << info.output;
    // Each name is searched for in the whole output, so a version bound after it does not matter.
    for (const char* dependency :
         {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0", "libsqlite3-0", "librecast1",
          "fonts-roboto-unhinted", "fonts-wqy-microhei", "libgl1-mesa-dri"})
        EXPECT_NE(info.output.find(dependency), std::string::npos) << dependency << "\n" << info.output;
    // Only the control data itself: no script runs as the package goes on or comes off.
    for (const char* script : {"preinst", "postinst", "prerm", "postrm", "config"})
        EXPECT_EQ(info.output.find(std::string(" ") + script + " "), std::string::npos) << script;

    const auto contents = RunProcess("dpkg-deb", {"--contents", deb.string()});
    ASSERT_EQ(contents.exitCode, 0) << contents.output;
    std::istringstream lines(contents.output);
    size_t entries = 0;
    for (std::string line; std::getline(lines, line);) {
        // The path is the last field and may hold spaces ("Prefab/Modles/gold tree.json").
        const auto start = line.find(" ./");
        // Skips the space, so the path starts at "./". A line without that mark is kept whole and
        // fails the check below, so an unexpected format is not passed over.
        const auto path = start == std::string::npos ? line : line.substr(start + 1);
        ++entries;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. Folders are listed too, so "./etc/" alone would fail.
        EXPECT_EQ(path.rfind("./usr/", 0), 0u) << line;
    }
    // An empty listing would pass the loop without one check; this catches it.
    EXPECT_GT(entries, 10u);
    // The newline makes the path match to its end, so a longer file name does not count.
    for (const char* file : INSTALLED_FILES)
        EXPECT_NE(contents.output.find(std::string(" ./usr/") + file + "\n"), std::string::npos) << file;
}

} // namespace
