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
    // The glyph page starts small and, when a text needs room, doubles in width or height between
    // frames up to the page limit; only a page at the limit is emptied when it fills.
    static constexpr int FIRST_PAGE_SIZE = 1024; // the game's texts in either language fit in it
    static constexpr int PORTABLE_PAGE_LIMIT = 2048; // the side every OpenGL ES 3 GPU takes
    static constexpr int MAX_PAGE_LIMIT = 4096;      // 16 MB of glyphs: beyond that, start again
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
    // Bumps when the atlas grows or is emptied; cached layouts must then be rebuilt.
    uint64_t Generation() const { return m_generation; }
    // Grows a page that ran out of room, or empties one at the limit, between frames (the frame
    // renderer calls it before building the UI and before loading puts the page on the GPU).
    void BeginFrame();
    // The renderer's largest texture side; taken down to a power of two within
    // [FIRST_PAGE_SIZE, MAX_PAGE_LIMIT]. PORTABLE_PAGE_LIMIT until a renderer says otherwise.
    void SetPageLimit(int side);
    int PageLimit() const { return m_pageLimit; }
    // Forgets faces and glyphs (tests that change the assets folder).
    void Reset();

private:
    Font();
    struct Face;
    // Glyphs sit on shelves: rows of one height, filled from the left.
    struct Shelf {
        int y = 0, height = 0, usedWidth = 0;
    };
    bool Pack(int width, int height, glm::ivec2& at);
    void Grow();
    void Clear();

    std::vector<std::unique_ptr<Face>> m_faces;
    bool m_tried = false;
    std::unique_ptr<TexturePage> m_page;
    std::unordered_map<uint64_t, GlyphInfo> m_glyphs;
    std::vector<Shelf> m_shelves;
    int m_shelvesBottom = 0;
    int m_pageLimit = PORTABLE_PAGE_LIMIT;
    bool m_needsRoom = false;
    int m_neededHeight = 0; // the tallest glyph that found no room since the last growth
    bool m_warnedFull = false;
    uint64_t m_generation = 1;
};

} // namespace engine
