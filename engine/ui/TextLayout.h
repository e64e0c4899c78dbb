#pragma once
// Lays UTF-8 text out in a rectangle: lines by "\n", word wrapping (CJK characters may break
// anywhere), nine alignments, line spacing and the best-fit search for a size that fits.

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    int fontSize = 28; // UI units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; // wrap at the rectangle's width; otherwise lines run on
    float lineSpacing = 1.0f;
    glm::vec2 rectSize{100.0f}; // UI units
    float pixelsPerUnit = 1.0f; // raster density: glyphs are drawn at fontSize × this pixels
};

struct PlacedGlyph {
    glm::vec2 min{0.0f}, max{0.0f}; // UI units from the rectangle's bottom-left corner
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    uint32_t codepoint = 0;
    int line = 0; // 0 for the first line
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    glm::vec2 extent{0.0f}; // widest line and total height, UI units
    bool fits = true;       // within the rectangle
    int fontSize = 0;       // the size used (best fit may pick a smaller one)
};

// Code points of UTF-8 text; malformed bytes become U+FFFD (drawn as a box, never skipped silently).
std::vector<uint32_t> DecodeUtf8(std::string_view text);

TextLayoutResult LayoutText(std::string_view utf8, const TextSettings& settings);
// The largest size in [minSize, maxSize] whose layout fits the rectangle (minSize when none does).
TextLayoutResult LayoutTextBestFit(std::string_view utf8, TextSettings settings, int minSize, int maxSize);

} // namespace engine
