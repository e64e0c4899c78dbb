#include "app/Options.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::optional<int> Parse(std::vector<std::string> args, Options& out) {
    static char program[] = "forest-factory";
    std::vector<char*> argv{program};
    for (auto& a : args)
        argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(OptionsTest, ReadsDecimalNumbersUnderACommaLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    Options o;
    EXPECT_EQ(Parse({"--headless", "--dt", "0.5", "--seconds", "1.5", "--clock-speed", "2.5"}, o),
              std::nullopt);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(o.dt, 0.5);
    EXPECT_EQ(o.seconds, 1.5);
    EXPECT_EQ(o.clockSpeed, 2.5);
}

TEST(OptionsTest, BadValuesExitWithTwo) {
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

TEST(OptionsTest, HelpAndVersionExitWithZero) {
    Options o;
    EXPECT_EQ(Parse({"--help"}, o), 0);
    EXPECT_EQ(Parse({"--version"}, o), 0);
}

TEST(OptionsTest, DefaultsWhenNothingIsGiven) {
    Options o;
    EXPECT_EQ(Parse({}, o), std::nullopt);
    EXPECT_FALSE(o.headless);
    EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60.0);
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_FALSE(o.seedGiven);
}

} // namespace
