#pragma once
// The game's two faces, Roboto for Latin and WenQuanYi Micro Hei for CJK, rasterised with
// stb_truetype into one glyph atlas on demand. Sizes are em sizes in pixels (STBTT_POINT_SIZE),
// so a Chinese and a Latin line of one font size match. A character missing from the first face
// comes from the other; missing from both, it draws as a box.

#include "engine/render/TexturePage.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct GlyphInfo {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f}; // bottom-left and top-right in the glyph page
    glm::ivec2 size{0};                 // bitmap size in pixels (zero for spaces)
    glm::vec2 bearing{0.0f};            // left edge and top edge relative to the pen on the baseline, y up
    float advance = 0.0f;               // pixels
    bool box = false;                   // no face has it
};

class Font {
public:
    static constexpr int PAGE_SIZE = 2048;
    static constexpr const char* LATIN_FACE = "fonts/Roboto-Regular.ttf";
    static constexpr const char* CJK_FACE = "fonts/wqy-microhei.ttc";

    static Font& Shared();
    ~Font();

    // Loads the faces from the assets folder on first use; false (logged once) when neither loads.
    bool Ready();
    const GlyphInfo& Glyph(uint32_t codepoint, int pixelSize);
    // Line metrics of the Latin face (the CJK face when it is the only one), in pixels.
    float Ascent(int pixelSize);
    float Descent(int pixelSize); // negative
    float LineHeight(int pixelSize);
    // Which face draws a character: 0 Latin, 1 CJK, -1 neither.
    int FaceOf(uint32_t codepoint);

    const TexturePage& Page() const { return *m_page; }
    // Bumps when the atlas is emptied for room; cached layouts must then be rebuilt.
    uint64_t Generation() const { return m_generation; }
    // Empties a full atlas between frames (the frame renderer calls it before building the UI).
    void BeginFrame();
    // Forgets faces and glyphs (tests that change the assets folder).
    void Reset();

private:
    Font();
    struct Face;
    bool Pack(int width, int height, glm::ivec2& at);
    void Clear();

    std::vector<std::unique_ptr<Face>> m_faces;
    bool m_tried = false;
    std::unique_ptr<TexturePage> m_page;
    std::unordered_map<uint64_t, GlyphInfo> m_glyphs;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    bool m_full = false;
    bool m_warnedFull = false;
    uint64_t m_generation = 1;
};

} // namespace engine
