/*
 * One macro list drives the loader: each entry gives a return type, a name and parameters, and
 * GlApi expands it into one function pointer per entry, while Load and FunctionCount expand the
 * same list to resolve and count them. The pointers start null, so Load must succeed with a GL
 * context current before anything is called through them. Types and constants are declared by
 * hand, so no system GL header is needed; their values reach the driver unchanged and must match
 * the GL standard.
 */
#pragma once
// Our own OpenGL loader: the functions the renderer uses, resolved through SDL_GL_GetProcAddress.
// Only calls that exist in both OpenGL 3.3 core and OpenGL ES 3.0 are listed, so the same renderer
// runs on desktops and phones.

#include <cstddef>
#include <cstdint>
#include <string>

#if defined(_WIN32)
// 32-bit Windows GL functions use the stdcall convention; a pointer type without it would leave
// the stack unbalanced after a call.
#define FF_GL_APIENTRY __stdcall
#else
#define FF_GL_APIENTRY
#endif

namespace engine {

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLuint = unsigned int;
using GLsizei = int;
using GLfloat = float;
using GLchar = char;
using GLubyte = unsigned char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;

namespace gl {
// GetError returns this once no error flag is left. Each call clears one flag, so draining them
// takes a loop until this value.
constexpr GLenum NO_ERROR = 0;
// The suffix keeps the name clear of the FALSE macro in Windows headers. The type is GLenum, but 0
// and 1 convert to GLboolean without loss.
constexpr GLenum FALSE_VALUE = 0;
constexpr GLenum TRUE_VALUE = 1;
// The two buffer bits can be joined for one Clear: 0x0100 | 0x4000 is 0x4100. A depth clear has no
// effect while DepthMask is off.
constexpr GLbitfield DEPTH_BUFFER_BIT = 0x00000100;
constexpr GLbitfield COLOR_BUFFER_BIT = 0x00004000;
// Draw counts are in vertices or indices, not triangles: a quad of two triangles takes a count of
// 6.
constexpr GLenum TRIANGLES = 0x0004;
// GL's default depth test: a fragment at exactly the stored depth is rejected.
constexpr GLenum LESS = 0x0201;
// Also passes equal depth, so a second pass over the same geometry can still show.
constexpr GLenum LEQUAL = 0x0203;
constexpr GLenum SRC_ALPHA = 0x0302;
constexpr GLenum ONE_MINUS_SRC_ALPHA = 0x0303;
// As a blend factor it leaves its term unscaled.
constexpr GLenum ONE = 1;
constexpr GLenum BACK = 0x0405;
constexpr GLenum CW = 0x0900;
// GL's default front winding. A transform that mirrors the geometry swaps CW and CCW, and with
// them the faces that get culled.
constexpr GLenum CCW = 0x0901;
constexpr GLenum CULL_FACE = 0x0B44;
constexpr GLenum DEPTH_TEST = 0x0B71;
constexpr GLenum BLEND = 0x0BE2;
// While enabled, the scissor box limits Clear as well as draws. Its origin is the lower left
// corner of the window.
constexpr GLenum SCISSOR_TEST = 0x0C11;
// GL assumes uploaded rows start on multiples of 4 bytes by default. A tightly packed one-byte
// image 5 pixels wide would be read at 8 bytes a row and come out skewed unless this is set to 1.
constexpr GLenum UNPACK_ALIGNMENT = 0x0CF5;
constexpr GLenum MAX_TEXTURE_SIZE = 0x0D33;
// The same row rule for ReadPixels. RGBA bytes take 4 per pixel, so their rows meet the default at
// any width.
constexpr GLenum PACK_ALIGNMENT = 0x0D05;
constexpr GLenum TEXTURE_2D = 0x0DE1;
constexpr GLenum UNSIGNED_BYTE = 0x1401;
// As an index type it reaches vertices 0 to 65535; a mesh with more needs UNSIGNED_INT. The type
// given to the draw call must match the index buffer.
constexpr GLenum UNSIGNED_SHORT = 0x1403;
constexpr GLenum UNSIGNED_INT = 0x1405;
constexpr GLenum FLOAT = 0x1406;
// The layout of the pixels handed over, while R8 is how the texture stores them. Sampling such a
// texture gives the value in red, with green and blue 0 and alpha 1.
constexpr GLenum RED = 0x1903;
constexpr GLenum RGBA = 0x1908;
constexpr GLenum VENDOR = 0x1F00;
constexpr GLenum RENDERER = 0x1F01;
constexpr GLenum VERSION = 0x1F02;
constexpr GLenum SHADING_LANGUAGE_VERSION = 0x8B8C;
constexpr GLenum NEAREST = 0x2600;
constexpr GLenum LINEAR = 0x2601;
constexpr GLenum TEXTURE_MAG_FILTER = 0x2800;
// The default minifying filter expects mipmaps, so a texture with level 0 alone counts as
// incomplete until this is set to NEAREST or LINEAR.
constexpr GLenum TEXTURE_MIN_FILTER = 0x2801;
constexpr GLenum TEXTURE_WRAP_S = 0x2802;
constexpr GLenum TEXTURE_WRAP_T = 0x2803;
// The default wrap mode repeats, which lets linear filtering at one edge blend in texels from the
// opposite edge.
constexpr GLenum CLAMP_TO_EDGE = 0x812F;
constexpr GLenum R8 = 0x8229;
constexpr GLenum RGBA8 = 0x8058;
// Units follow on from this value, so unit 2 is 0x84C2 for ActiveTexture, while a sampler uniform
// takes the plain number 2.
constexpr GLenum TEXTURE0 = 0x84C0;
constexpr GLenum ARRAY_BUFFER = 0x8892;
// This binding is stored in the bound vertex array, unlike ARRAY_BUFFER, so binding an index
// buffer changes whichever array is current.
constexpr GLenum ELEMENT_ARRAY_BUFFER = 0x8893;
// The three usage values are hints about how often the data changes; they affect speed, not what
// may be done with the buffer.
constexpr GLenum STREAM_DRAW = 0x88E0;
constexpr GLenum STATIC_DRAW = 0x88E4;
constexpr GLenum DYNAMIC_DRAW = 0x88E8;
constexpr GLenum FRAGMENT_SHADER = 0x8B30;
constexpr GLenum VERTEX_SHADER = 0x8B31;
// CompileShader returns nothing, so success has to be asked for with GetShaderiv; LINK_STATUS does
// the same for programs through GetProgramiv.
constexpr GLenum COMPILE_STATUS = 0x8B81;
constexpr GLenum LINK_STATUS = 0x8B82;
// The length includes the closing null character, and is 0 when there is no log.
constexpr GLenum INFO_LOG_LENGTH = 0x8B84;
} // namespace gl

// X(return type, name without the "gl" prefix, parameter list)
#define FF_GL_FUNCTIONS(X)                                                                                   \
    X(void, Clear, (GLbitfield mask))                                                                        \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                        \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                              \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                               \
    X(void, Enable, (GLenum cap))                                                                            \
    X(void, Disable, (GLenum cap))                                                                           \
    X(void, BlendFunc, (GLenum src, GLenum dst))                                                             \
    X(void, BlendFuncSeparate, (GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha))             \
    X(void, DepthMask, (GLboolean flag))                                                                     \
    X(void, DepthFunc, (GLenum func))                                                                        \
    X(void, CullFace, (GLenum mode))                                                                         \
    X(void, FrontFace, (GLenum mode))                                                                        \
    X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))                                 \
    X(GLenum, GetError, ())                                                                                  \
    X(const GLubyte*, GetString, (GLenum name))                                                              \
    X(void, GetIntegerv, (GLenum name, GLint * data))                                                        \
    X(void, PixelStorei, (GLenum name, GLint param))                                                         \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data))    \
    X(void, Finish, ())                                                                                      \
    X(void, Flush, ())                                                                                       \
    X(void, GenTextures, (GLsizei n, GLuint * textures))                                                     \
    X(void, DeleteTextures, (GLsizei n, const GLuint* textures))                                             \
    X(void, BindTexture, (GLenum target, GLuint texture))                                                    \
    X(void, ActiveTexture, (GLenum unit))                                                                    \
    X(void, TexImage2D,                                                                                      \
      (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border, GLenum format,  \
       GLenum type, const void* pixels))                                                                     \
    X(void, TexSubImage2D,                                                                                   \
      (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,       \
       const void* pixels))                                                                                  \
    X(void, TexParameteri, (GLenum target, GLenum name, GLint param))                                        \
    X(void, GenBuffers, (GLsizei n, GLuint * buffers))                                                       \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers))                                               \
    X(void, BindBuffer, (GLenum target, GLuint buffer))                                                      \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                    \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))              \
    X(void, GenVertexArrays, (GLsizei n, GLuint * arrays))                                                   \
    X(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays))                                           \
    X(void, BindVertexArray, (GLuint array))                                                                 \
    X(void, EnableVertexAttribArray, (GLuint index))                                                         \
    X(void, DisableVertexAttribArray, (GLuint index))                                                        \
    X(void, VertexAttribPointer,                                                                             \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* offset))     \
    X(void, VertexAttribDivisor, (GLuint index, GLuint divisor))                                             \
    X(void, VertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w))                      \
    X(GLuint, CreateShader, (GLenum type))                                                                   \
    X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* text, const GLint* length))    \
    X(void, CompileShader, (GLuint shader))                                                                  \
    X(void, GetShaderiv, (GLuint shader, GLenum name, GLint * value))                                        \
    X(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei * length, GLchar * log))                 \
    X(void, DeleteShader, (GLuint shader))                                                                   \
    X(GLuint, CreateProgram, ())                                                                             \
    X(void, AttachShader, (GLuint program, GLuint shader))                                                   \
    X(void, LinkProgram, (GLuint program))                                                                   \
    X(void, GetProgramiv, (GLuint program, GLenum name, GLint * value))                                      \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, GLchar * log))               \
    X(void, DeleteProgram, (GLuint program))                                                                 \
    X(void, UseProgram, (GLuint program))                                                                    \
    X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                                       \
    X(void, Uniform1i, (GLint location, GLint value))                                                        \
    X(void, Uniform1f, (GLint location, GLfloat value))                                                      \
    X(void, Uniform2f, (GLint location, GLfloat x, GLfloat y))                                               \
    X(void, Uniform3f, (GLint location, GLfloat x, GLfloat y, GLfloat z))                                    \
    X(void, Uniform4f, (GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w))                         \
    X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))    \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                           \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* offset))                     \
    X(void, DrawElementsInstanced,                                                                           \
      (GLenum mode, GLsizei count, GLenum type, const void* offset, GLsizei instances))

struct GlApi {
// The Clear entry becomes a member pointer named Clear that takes a GLbitfield and returns void.
// An entry added to the list is declared, loaded and counted with no other edit, but Load then
// fails wherever the driver lacks it.
#define FF_GL_DECLARE(ret, name, params) ret(FF_GL_APIENTRY* name) params = nullptr;
    FF_GL_FUNCTIONS(FF_GL_DECLARE)
#undef FF_GL_DECLARE

    // Resolves every function in the current context. Returns false and names the first missing one.
    bool Load(std::string& missing);
    // Number of functions in the list (for the log line at start-up).
    static size_t FunctionCount();
};

} // namespace engine
