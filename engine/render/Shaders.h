#pragma once
// The renderer's shaders. One body per shader serves both OpenGL 3.3 core and OpenGL ES 3.0:
// only the #version line differs, so what is tested on a desktop is what runs on a phone.

#include "engine/render/GlApi.h"

#include <string>
#include <string_view>

namespace engine {

enum class ShaderDialect { Desktop330, Es300 };

enum class ShaderKind {
    Mesh, // lit, fogged, instanced low-poly meshes
    Ui,   // screen-space quads: sprites, glyphs and flat colour
};

struct ShaderPair {
    std::string vertex;
    std::string fragment;
};

// Full source text (version line included) of a shader for a dialect.
ShaderPair ShaderSource(ShaderKind kind, ShaderDialect dialect);
std::string_view ShaderVersionLine(ShaderDialect dialect);

// Compiles and links a program; 0 and a log with the compiler's message on failure.
GLuint CompileProgram(const GlApi& gl, const ShaderPair& source, std::string& log);

// Vertex attribute slots shared by the shaders and the renderer.
namespace attrib {
constexpr GLuint POSITION = 0;
constexpr GLuint NORMAL = 1;
constexpr GLuint COLOR = 2;
constexpr GLuint MODEL0 = 3; // four columns: 3..6
constexpr GLuint TINT = 7;
constexpr GLuint UI_POSITION = 0;
constexpr GLuint UI_UV = 1;
constexpr GLuint UI_COLOR = 2;
constexpr GLuint UI_KIND = 3;
} // namespace attrib

} // namespace engine
