// The bot sees only the screen: its sources include the engine's screen query and input, the script
// machinery and the unit table, never a model, a window, a scene class or another table.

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
        "#include \"economy/FactoryMgr.h\"\n",     "#  include <meta/CeoMgr.h>\n",
        "#include \"../economy/CurrencyMgr.h\"\n",
        "#include \"ui/MainWindow.h\"\n",     // a window's members hold the model's state
        "#include \"scene/FactoryView.h\"\n", // so does the scene's view
        "#include \"config/RefFloor.h\"\n",   // the tables' costs are not on the screen
        "#include \"save/SaveKeys.h\"\n",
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
                                         << "#include \"config/RefUnits.h\"\n"
                                         << "#include <glm/glm.hpp>\n"
                                         << "// never #include \"economy/FactoryMgr.h\" here\n";
    const auto r = testing_support::RunProcess("bash", {SCRIPT, dir.Path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

} // namespace
