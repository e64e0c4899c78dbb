/*
 * Compiles the mesh and UI shaders on offscreen desktop and ES contexts, and compares the sources
 * of the two dialects as plain text. The compiling tests create a context, load the GlApi entry
 * points and then call CompileProgram, in that order, because GL calls need a current context. The
 * text comparison needs none.
 */
#include "OffscreenGl.h"
#include "engine/render/GlApi.h"
#include "engine/render/Shaders.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::OffscreenGl;

namespace {

// Pairs a kind of context with the shader dialect that has to build on it.
struct DialectCase {
    OffscreenGl::Api api;
    ShaderDialect dialect;
    const char* name;
};

class ShaderDialectTest : public ::testing::TestWithParam<DialectCase> {};

// Returns what follows the first newline. Without a newline, npos + 1 wraps to 0 and the whole
// text comes back.
std::string AfterFirstLine(const std::string& text) {
    return text.substr(text.find('\n') + 1);
}

} // namespace

// The same shader bodies must build on a desktop core context and on an ES 3.0 context.
TEST_P(ShaderDialectTest, EveryShaderCompilesAndLinks) {
    OffscreenGl context(64, 64, GetParam().api);
    ASSERT_TRUE(context.Ok()) << context.Error();
    GlApi gl;
    std::string missing;
    ASSERT_TRUE(gl.Load(missing)) << missing;
    const std::string version = reinterpret_cast<const char*>(gl.GetString(gl::VERSION));
    // An ES context's version string begins with "OpenGL ES", so this catches a driver that handed
    // out the other API. Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(version.rfind("OpenGL ES", 0) == 0, GetParam().api == OffscreenGl::Api::Es) << version;
    for (ShaderKind kind : {ShaderKind::Mesh, ShaderKind::Ui}) {
        std::string log;
        const GLuint program = CompileProgram(gl, ShaderSource(kind, GetParam().dialect), log);
        EXPECT_NE(program, 0u) << log;
        gl.DeleteProgram(program);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, ShaderDialectTest,
                         ::testing::Values(DialectCase{OffscreenGl::Api::Desktop, ShaderDialect::Desktop330,
                                                       "Desktop"},
                                           DialectCase{OffscreenGl::Api::Es, ShaderDialect::Es300, "Es"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ShaderSourceTest, DialectsDifferOnlyInTheVersionLine) {
    for (ShaderKind kind : {ShaderKind::Mesh, ShaderKind::Ui}) {
        const ShaderPair desktop = ShaderSource(kind, ShaderDialect::Desktop330);
        const ShaderPair es = ShaderSource(kind, ShaderDialect::Es300);
        EXPECT_EQ(desktop.vertex.rfind("#version 330 core\n", 0), 0u);
        EXPECT_EQ(es.vertex.rfind("#version 300 es\n", 0), 0u);
        EXPECT_EQ(AfterFirstLine(desktop.vertex), AfterFirstLine(es.vertex));
        EXPECT_EQ(AfterFirstLine(desktop.fragment), AfterFirstLine(es.fragment));
    }
}

// A broken shader must come back as a clear message, not a zero program used silently.
TEST(ShaderSourceTest, CompileErrorsAreReported) {
    OffscreenGl context(64, 64);
    ASSERT_TRUE(context.Ok()) << context.Error();
    GlApi gl;
    std::string missing;
    ASSERT_TRUE(gl.Load(missing)) << missing;
    std::string log;
    ShaderPair broken = ShaderSource(ShaderKind::Ui, ShaderDialect::Desktop330);
    // Just the fragment stage is damaged, so the log has to name that stage.
    broken.fragment += "\nthis is not glsl;\n";
    EXPECT_EQ(CompileProgram(gl, broken, log), 0u);
    EXPECT_NE(log.find("fragment"), std::string::npos) << log;
}
