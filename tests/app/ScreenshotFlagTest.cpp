/*
 * Runs the game with a screenshot path and checks what it leaves on disk: a windowed run writes
 * its last frame as a readable image, and a headless run explains itself and writes nothing.
 */
#include "support/TestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

using testing_support::RunGame;
using testing_support::TempDir;

// CI has no display: the offscreen video driver with Mesa's software GL draws the window.
TEST(ScreenshotFlagTest, WindowedRunWritesTheLastFrameWithoutADisplay) {
    TempDir dir;
    const auto file = dir.Path() / "frame.png";
    const auto result =
        RunGame({"--frames", "3", "--save-dir", dir.Path().string(), "--screenshot", file.string()},
                {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("Screenshot written"), std::string::npos) << result.output;
    // Decoding the file shows that it is a whole image and not just a name on disk. The check for
    // null comes before the size is read.
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
    // IMG_Load hands the surface to its caller, who must free it.
    SDL_FreeSurface(image);
}

TEST(ScreenshotFlagTest, HeadlessRunWritesNothingAndSaysSo) {
    TempDir dir;
    const auto file = dir.Path() / "frame.png";
    const auto result = RunGame(
        {"--headless", "--frames", "3", "--save-dir", dir.Path().string(), "--screenshot", file.string()});
    // Asking for a picture in a headless run is not an error, so the exit code stays 0.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("Screenshot not written: headless runs draw nothing"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
}
