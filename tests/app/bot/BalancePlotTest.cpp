// The balance plot drawn by tools/balance-plot.sh from the bot's CSV and report: the curve and the
// milestones' marks are in the picture, and a CSV with nothing to draw is refused.

#include "support/TestSupport.h"

#include <SDL_image.h>
#include <fstream>
#include <gtest/gtest.h>

using testing_support::RunProcess;
using testing_support::TempDir;

namespace {

// Runs the plotting script as a child process on files written into a temporary folder, and judges
// it from outside: by its exit code, its output and the PNG it leaves. One test feeds a rising
// rate with a milestone and counts the pixels near two expected colours; the other feeds a lone
// sample with a zero rate and expects a refusal. The script is found through the source folder
// compiled in, so the working directory does not matter.
const std::string SCRIPT = std::string(FF_SOURCE_DIR) + "/tools/balance-plot.sh";

// How many pixels are within a small distance of the colour.
int CountColour(SDL_Surface* image, uint8_t r, uint8_t g, uint8_t b) {
    // The copy has its bytes in R, G, B, A order whatever format the PNG was loaded in; it is
    // freed below, while the image stays the caller's.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    int count = 0;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = pixels + y * rgba->pitch + x * 4;
            // The three differences are summed: 10, 10 and 9 off still counts, 10 on each channel
            // does not.
            if (std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 30)
                ++count;
        }
    SDL_FreeSurface(rgba);
    return count;
}

TEST(BalancePlotTest, TheCurveAndTheMilestonesAreDrawn) {
    TempDir dir;
    const auto csv = dir.Path() / "rates.csv";
    const auto report = dir.Path() / "report.json";
    const auto png = dir.Path() / "plot.png";
    // The unnamed stream is destroyed at the end of the statement, so the file is complete before
    // the script reads it.
    std::ofstream(csv)
        << "game_minute,played_seconds,cash,cash_per_second\n"
           "1.000,60.000,10.000,0.000\n2.000,120.000,50.000,2.000\n3.000,180.000,500.000,20.000\n"
           "4.000,240.000,9000.000,300.000\n";
    std::ofstream(report)
        << "{\n  \"milestones\": [\n"
           "    {\"name\": \"floor 2\", \"gameSeconds\": 150.000, \"playedSeconds\": 150.000}\n  ]\n}\n";
    const auto r = RunProcess("bash", {SCRIPT, csv.string(), report.string(), png.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    SDL_Surface* image = IMG_Load(png.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 1000);
    EXPECT_GT(CountColour(image, 0x2f, 0x7d, 0x32), 200) << "the green curve";
    EXPECT_GT(CountColour(image, 0x8a, 0x5a, 0x2b), 50) << "the milestone's dashed mark";
    SDL_FreeSurface(image);
}

TEST(BalancePlotTest, NothingEarnedIsRefusedSayingWhy) {
    TempDir dir;
    const auto csv = dir.Path() / "rates.csv";
    std::ofstream(csv) << "game_minute,played_seconds,cash,cash_per_second\n1.000,60.000,10.000,0.000\n";
    // No report is passed here: the picture's path comes second.
    const auto r = RunProcess("bash", {SCRIPT, csv.string(), (dir.Path() / "plot.png").string()});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("no positive cash-per-second sample"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "plot.png"));
}

} // namespace
