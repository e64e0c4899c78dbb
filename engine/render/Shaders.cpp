/*
 * Holds the GLSL bodies for the mesh and UI passes and turns them into linked GL programs.
 * ShaderSource puts the dialect's version line in front of a vertex and a fragment body, and
 * CompileProgram takes that pair through compiling and linking. The GL calls go through the GlApi
 * passed in, so its context must be current. On failure the GL objects made so far are deleted,
 * the log is filled and 0 comes back.
 */
#include "engine/render/Shaders.h"

#include <vector>

namespace engine {
namespace {

// Precision statements are legal (and ignored) in desktop GLSL, so the bodies carry them for ES.
// Lighting and fog are worked out per vertex: the meshes are flat-shaded (each face's vertices
// share its normal), so a face comes out the same as per pixel, and the software rasteriser only
// interpolates one colour per pixel.
constexpr const char* MESH_VERTEX = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 viewPosition = uView * world;
    vec3 normal = normalize(mat3(model) * aNormal);
    vec4 base = aColor * aTint;
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    float fog = clamp((length(viewPosition.xyz) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
    vColor = vec4(mix(lit, uFogColor, fog), base.a);
    gl_Position = uProjection * viewPosition;
}
)";

// Passes the interpolated vertex colour through, as lighting and fog are already in it.
constexpr const char* MESH_FRAGMENT = R"(
precision mediump float;
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

// Maps positions from 0..uScreenSize to clip space without flipping y, so the origin is the
// bottom-left corner. On an 800x600 screen, (400, 150) becomes (0, -0.5).
constexpr const char* UI_VERTEX = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
    vUv = aUv;
    vColor = aColor;
    vKind = aKind;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program draws the whole UI, with vKind choosing the source: 0 a tinted sprite, 1 a glyph
// whose red channel scales the alpha, 2 flat colour. The tests sit halfway between the values
// because vKind arrives as an interpolated float; a triangle's vertices must share one kind.
constexpr const char* UI_FRAGMENT = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vKind;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
layout(location = 0) out vec4 oColor;
void main() {
    if (vKind < 0.5) {
        oColor = texture(uSprites, vUv) * vColor;
    } else if (vKind < 1.5) {
        oColor = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
    } else {
        oColor = vColor;
    }
}
)";

// Returns 0 with the stage's name and the driver's message in log on failure; on success log is
// left as it was.
GLuint CompileStage(const GlApi& gl, GLenum stage, const std::string& text, std::string& log) {
    const GLuint shader = gl.CreateShader(stage);
    const GLchar* source = text.c_str();
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, gl::COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetShaderiv(shader, gl::INFO_LOG_LENGTH, &length);
        // At least one zeroed character, so the buffer reads as an empty string when the driver
        // reports no message.
        std::vector<GLchar> buffer(static_cast<size_t>(length > 1 ? length : 1), '\0');
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
        log = std::string(stage == gl::VERTEX_SHADER ? "vertex: " : "fragment: ") + buffer.data();
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::string_view ShaderVersionLine(ShaderDialect dialect) {
    return dialect == ShaderDialect::Desktop330 ? "#version 330 core\n" : "#version 300 es\n";
}

// GLSL allows only whitespace and comments before the version line, so it must come ahead of the
// body.
ShaderPair ShaderSource(ShaderKind kind, ShaderDialect dialect) {
    const std::string version(ShaderVersionLine(dialect));
    if (kind == ShaderKind::Mesh)
        return {version + MESH_VERTEX, version + MESH_FRAGMENT};
    return {version + UI_VERTEX, version + UI_FRAGMENT};
}

GLuint CompileProgram(const GlApi& gl, const ShaderPair& source, std::string& log) {
    const GLuint vertex = CompileStage(gl, gl::VERTEX_SHADER, source.vertex, log);
    if (!vertex)
        return 0;
    const GLuint fragment = CompileStage(gl, gl::FRAGMENT_SHADER, source.fragment, log);
    // Nothing is attached to a program yet, so the vertex shader has to be deleted here.
    if (!fragment) {
        gl.DeleteShader(vertex);
        return 0;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it once the program is deleted, so this
    // serves the linked and the failed case alike.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint ok = 0;
    gl.GetProgramiv(program, gl::LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetProgramiv(program, gl::INFO_LOG_LENGTH, &length);
        std::vector<GLchar> buffer(static_cast<size_t>(length > 1 ? length : 1), '\0');
        gl.GetProgramInfoLog(program, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
        log = std::string("link: ") + buffer.data();
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace engine
