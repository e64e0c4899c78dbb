// The phone build stays possible: no game or engine source uses a desktop-only header or call.

#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Runs the portability script as a child process and judges it by its exit code and output. The
// first test passes no folder, so the script picks its own; the others hand it a throwaway folder
// with one small source in it. Bad samples must give exit code 1 with a file and line, the good
// sample must give 0, so a script that misses things and one that flags too much both fail.
const std::string SCRIPT = std::string(FF_SOURCE_DIR) + "/tools/check-portable.sh";

TEST(PortableSourcesTest, TheGameAndEngineSourcesAreClean) {
    const auto r = testing_support::RunProcess("bash", {SCRIPT});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // A run that looked at no engine file could also exit with 0, so the output has to name the
    // folder too.
    EXPECT_NE(r.output.find("engine"), std::string::npos) << "the engine must be among the folders checked";
}

TEST(PortableSourcesTest, EachDesktopOnlyUseIsCaughtAndNamed) {
    const char* const bad[] = {
        "#include <X11/Xlib.h>\n",
        "#include <GL/glx.h>\n",
        "#  include \"GL/gl.h\"\n",
        "#include <SDL_syswm.h>\n",
        "#include <wayland-client.h>\n",
        "void* d = XOpenDisplay (nullptr);\n",
        "auto f = glXGetProcAddressARB(name);\n",
        "Load(\"glPolygonMode\");\n",
        "Load(\"glClearDepth\");\n",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        testing_support::TempDir dir;
        std::ofstream(dir.Path() / "Render.cpp") << "int x = 0;\n" << line;
        const auto r = testing_support::RunProcess("bash", {SCRIPT, dir.Path().string()});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("Render.cpp:2:"), std::string::npos) << r.output;
    }
}

TEST(PortableSourcesTest, PortableCodeIsNotFlagged) {
    testing_support::TempDir dir;
    // ES 3.0 has glClearDepthf; SDL's own GL loader is how every platform gets its functions.
    std::ofstream(dir.Path() / "Gl.cpp") << "#include <SDL.h>\nLoad(\"glClearDepthf\");\n"
                                         << "void* p = SDL_GL_GetProcAddress(\"glDrawBuffers\");\n"
                                         << "// mentions glXSwapBuffers only in a comment about X11\n";
    const auto r = testing_support::RunProcess("bash", {SCRIPT, dir.Path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

} // namespace
