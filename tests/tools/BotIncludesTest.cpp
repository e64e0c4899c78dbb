// The bot sees only the screen: none of its sources includes the economy or meta models.

#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

const std::string SCRIPT = std::string(FF_SOURCE_DIR) + "/tools/check-bot-includes.sh";

TEST(BotIncludesTest, TheBotsSourcesAreClean) {
    const auto r = testing_support::RunProcess("bash", {SCRIPT});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("app/bot clean"), std::string::npos) << r.output;
}

TEST(BotIncludesTest, AModelIncludeFailsNamingTheFileAndLine) {
    const char* const bad[] = {
        "#include \"economy/FactoryMgr.h\"\n",
        "#  include <meta/CeoMgr.h>\n",
        "#include \"../economy/CurrencyMgr.h\"\n",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        testing_support::TempDir dir;
        std::ofstream(dir.Path() / "Peek.cpp") << "#include \"engine/ui/ScreenQuery.h\"\n" << line;
        const auto r = testing_support::RunProcess("bash", {SCRIPT, dir.Path().string()});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("Peek.cpp:2:"), std::string::npos) << r.output;
    }
}

TEST(BotIncludesTest, ScreenAndScriptHeadersAndMentionsInCommentsPass) {
    testing_support::TempDir dir;
    std::ofstream(dir.Path() / "Look.h") << "#include \"engine/ui/ScreenQuery.h\"\n"
                                         << "#include \"app/script/ScriptRunner.h\"\n"
                                         << "// never #include \"economy/FactoryMgr.h\" here\n";
    const auto r = testing_support::RunProcess("bash", {SCRIPT, dir.Path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

} // namespace
