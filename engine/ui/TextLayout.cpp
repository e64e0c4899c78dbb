/*
 * Breaks UTF-8 text into lines, places its glyphs in a rectangle and can search for the largest
 * font size that fits. LayoutText decodes the text, walks it once with a pen measured in raster
 * pixels while breaking lines, then aligns the finished lines and converts the results back to UI
 * units. LayoutTextBestFit runs that whole process once per candidate size and relies on the fits
 * flag it returns. Lines are ranges into one shared item list, so moving a break only changes
 * indices and shifts the pen positions after it.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

constexpr uint32_t REPLACEMENT = 0xFFFD;

// These ranges also take in kana, Hangul syllables and full-width forms. Curly quotes and the
// ellipsis lie outside them, so such characters offer no break of their own.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Characters a line may not start with: closing punctuation, and the sentence-final particles
// that read as broken off when they open the last line ("了！").
constexpr std::u32string_view NO_LINE_START =
    U"!),.:;?]}、。〉》」』】〕〗〙〛”’…‥！）％，．：；？］｝～ー了吗呢";
// Characters a line may not end with: opening brackets and quotes.
constexpr std::u32string_view NO_LINE_END = U"([{〈《「『【〔〖〘〚“‘（［｛";

bool IsNoLineStart(uint32_t c) {
    return NO_LINE_START.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

bool IsNoLineEnd(uint32_t c) {
    return NO_LINE_END.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// Spaces skipped at a break belong to neither line, so one line's end can be smaller than the next
// line's first.
struct Line {
    size_t first = 0, end = 0; // glyph range
    float width = 0.0f;        // pixels
};

} // namespace

// The lead byte gives the sequence length and the top bits; each continuation byte adds six more.
// E4 BD A0 starts as 4, then takes in 3D and 20 (hex) to give U+4F60.
std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        bool ok = true;
        size_t k = 1;
        for (; ok && k <= static_cast<size_t>(extra); ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // Smallest value that needs each length. An overlong form such as C0 80 decodes to 0,
        // which is below 0x80, and is therefore rejected.
        static constexpr uint32_t MIN_FOR_LENGTH[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || c < MIN_FOR_LENGTH[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(REPLACEMENT);
            // After a broken sequence only the lead and its good continuation bytes are skipped,
            // so the byte that broke it is decoded afresh: E4 BD 41 gives one replacement and then
            // "A". A complete but invalid sequence is skipped whole.
            i += std::max<size_t>(1, ok ? static_cast<size_t>(extra) + 1 : k);
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextLayoutResult LayoutText(std::string_view utf8, const TextSettings& settings) {
    TextLayoutResult result;
    result.fontSize = std::max(1, settings.fontSize);
    Font& font = Font::Shared();
    const float ppu = settings.pixelsPerUnit > 0.0f ? settings.pixelsPerUnit : 1.0f;
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(result.fontSize) * ppu)));
    // Recomputed from the rounded raster size, since the glyphs have that size. Font size 28 at
    // density 1.3 is 36.4 pixels, rounded to 36, so the unit is 36/28 and not 1.3.
    const float unit =
        static_cast<float>(pixelSize) / static_cast<float>(result.fontSize); // pixels per unit used
    const float maxWidth = settings.rectSize.x * unit;
    const std::vector<uint32_t> text = DecodeUtf8(utf8);

    // Pen positions in pixels along each line; lines break at "\n" and, when wrapping, at the last
    // space or CJK boundary before the edge (or mid-word when a word alone is too wide).
    struct Item {
        uint32_t c;
        const GlyphInfo* glyph;
        float x;
    };
    std::vector<Item> items;
    // Starting with one line means that empty text still reports one line and its height.
    std::vector<Line> lines(1);
    float pen = 0.0f;
    size_t breakAt = SIZE_MAX; // index of the first item of the next line when breaking
    // Right edge of the last visible glyph on the current line. Trailing spaces do not count,
    // which keeps them from pushing centred or right-aligned text off its place.
    const auto widthUpTo = [&](size_t end) {
        float w = 0.0f;
        for (size_t i = lines.back().first; i < end; ++i)
            if (items[i].c != ' ')
                w = std::max(w, items[i].x + std::max(items[i].glyph->advance, 0.0f));
        return w;
    };
    for (uint32_t c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            lines.back().end = items.size();
            lines.back().width = widthUpTo(items.size());
            lines.push_back({items.size(), items.size(), 0.0f});
            pen = 0.0f;
            breakAt = SIZE_MAX;
            continue;
        }
        if (c == '\t')
            c = ' ';
        const GlyphInfo& glyph = font.Glyph(c, pixelSize);
        // The last condition lets a line break only once it holds an item, so a rectangle narrower
        // than one glyph gets a glyph per line instead of empty lines.
        if (settings.wrap && maxWidth > 0.0f && c != ' ' && pen + glyph.advance > maxWidth + 0.5f &&
            items.size() > lines.back().first) {
            size_t next = breakAt != SIZE_MAX && breakAt > lines.back().first ? breakAt : items.size();
            if (IsCjk(c))
                next = items.size();
            // Move a break between CJK characters back so that no line starts with closing
            // punctuation or ends with an opening one; the line keeps at least one character.
            const auto at = [&](size_t i) { return i < items.size() ? items[i].c : c; };
            const auto legal = [&](size_t i) { return IsCjk(at(i - 1)) || IsCjk(at(i)); };
            const auto bad = [&](size_t i) { return IsNoLineStart(at(i)) || IsNoLineEnd(at(i - 1)); };
            // If "！" overflows after "你好", breaking before it is bad. Stepping back one place is
            // legal, so "好" moves down and the next line reads "好！". When no legal place is found,
            // the original break stands.
            if (next > lines.back().first && bad(next)) {
                size_t k = next - 1;
                while (k > lines.back().first && (bad(k) || !legal(k)))
                    --k;
                if (k > lines.back().first)
                    next = k;
            }
            lines.back().end = next;
            lines.back().width = widthUpTo(next);
            lines.push_back({next, next, 0.0f});
            // Skip spaces that would start the new line, then shift the carried-over word left.
            while (lines.back().first < items.size() && items[lines.back().first].c == ' ')
                lines.back().first++;
            // A carried word that began at x = 80 with the pen at 110 now begins at 0 with the pen
            // at 30. With nothing carried over, the shift is the pen itself and the line starts
            // empty.
            const float shift = lines.back().first < items.size() ? items[lines.back().first].x : pen;
            for (size_t i = lines.back().first; i < items.size(); ++i)
                items[i].x -= shift;
            pen -= shift;
            breakAt = SIZE_MAX;
        }
        // A break after a space leaves that space at the end of the old line, where the width
        // ignores it.
        if (c == ' ')
            breakAt = items.size() + 1;
        else if (IsCjk(c))
            breakAt = items.size(); // before this character
        items.push_back({c, &glyph, pen});
        pen += glyph.advance;
        if (IsCjk(c))
            breakAt = items.size(); // and after it
    }
    lines.back().end = items.size();
    lines.back().width = widthUpTo(items.size());

    const float lineHeight = font.LineHeight(pixelSize) * settings.lineSpacing;
    const float ascent = font.Ascent(pixelSize);
    // Line spacing stretches only the steps between lines: three lines of height 20 at spacing 1.5
    // take 20 + 2 × 30 = 80.
    const float totalHeight = font.LineHeight(pixelSize) + lineHeight * static_cast<float>(lines.size() - 1);
    const float rectW = settings.rectSize.x * unit, rectH = settings.rectSize.y * unit;
    // Depends on the order of TextAnchor, three columns per row from the top: MiddleRight is 5,
    // giving column 2 and row 1.
    const int column = static_cast<int>(settings.alignment) % 3,
              row = static_cast<int>(settings.alignment) / 3;
    // Y grows upwards from the bottom edge. With a height of 100 and 60 of text, the top is at
    // 100, 80 or 60 for upper, middle or lower.
    float top = rectH; // baseline of line 0 is `ascent` below this
    if (row == 1)
        top = rectH - (rectH - totalHeight) * 0.5f;
    else if (row == 2)
        top = totalHeight;
    float widest = 0.0f;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        widest = std::max(widest, line.width);
        float left = 0.0f;
        if (column == 1)
            left = (rectW - line.width) * 0.5f;
        else if (column == 2)
            left = rectW - line.width;
        const float baseline = top - ascent - lineHeight * static_cast<float>(l);
        for (size_t i = line.first; i < line.end; ++i) {
            const GlyphInfo& g = *items[i].glyph;
            // Glyphs with no bitmap need no quad; their advance has already moved the pen.
            if (g.size.x <= 0 || g.size.y <= 0)
                continue;
            PlacedGlyph placed;
            placed.codepoint = items[i].c;
            placed.line = static_cast<int>(l);
            // Whole pixels keep glyphs crisp at the raster size.
            const float x = std::round(left + items[i].x + g.bearing.x);
            const float y = std::round(baseline + g.bearing.y);
            placed.min = glm::vec2(x, y - static_cast<float>(g.size.y)) / unit;
            placed.max = glm::vec2(x + static_cast<float>(g.size.x), y) / unit;
            placed.uvMin = g.uvMin;
            placed.uvMax = g.uvMax;
            result.glyphs.push_back(placed);
        }
    }
    result.lines = static_cast<int>(lines.size());
    result.extent = glm::vec2(widest, totalHeight) / unit;
    // The half pixel matches the slack used when wrapping, so a line accepted there is not refused
    // here.
    result.fits = widest <= rectW + 0.5f && totalHeight <= rectH + 0.5f;
    return result;
}

// The binary search assumes that a size which fails rules out all larger ones. For 10 to 40 it
// tries 25 first, then 33 if that fits or 17 if not.
TextLayoutResult LayoutTextBestFit(std::string_view utf8, TextSettings settings, int minSize, int maxSize) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    int low = minSize, high = maxSize, best = minSize;
    while (low <= high) {
        const int mid = (low + high) / 2;
        settings.fontSize = mid;
        if (LayoutText(utf8, settings).fits) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // The search keeps only the size, so the layout is made once more. If nothing fitted, this is
    // still the minimum size.
    settings.fontSize = best;
    return LayoutText(utf8, settings);
}

} // namespace engine
