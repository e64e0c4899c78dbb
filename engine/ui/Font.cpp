/*
 * Turns a codepoint and a pixel size into metrics and a place in one texture page. Glyph looks in
 * its cache first; on a miss it picks a face, rasterises, lets Pack find a spot and copies the
 * pixels in. When there is no spot, Pack only leaves a request, and BeginFrame later grows or
 * empties the page, so coordinates handed out do not move in mid-frame. The generation number
 * tells holders of old coordinates to fetch them again.
 */
#include "engine/ui/Font.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// stbtt_InitFont keeps a pointer to the file bytes and does not copy them, so data must stay alive
// and unresized while info is in use.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

// Empty pixels on each side of a glyph, so that filtered sampling at its edge does not pick up a
// neighbour.
constexpr int GLYPH_PADDING = 1;

// The size takes the low 16 bits and the codepoint the bits above: U+0041 at 32 pixels gives
// 0x410020. Glyph clamps sizes to 512, so two pairs cannot share a key.
uint64_t GlyphKey(uint32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize & 0xffff);
}

} // namespace

Font& Font::Shared() {
    static Font font;
    return font;
}

Font::Font()
    : m_page(std::make_unique<TexturePage>(FIRST_PAGE_SIZE, FIRST_PAGE_SIZE, TexturePage::Format::R8)) {}
Font::~Font() = default;

// The new page must be in place before Clear, which empties it and raises the generation. With
// m_tried false, the next Ready loads the faces again.
void Font::Reset() {
    m_faces.clear();
    m_tried = false;
    m_pageLimit = PORTABLE_PAGE_LIMIT;
    m_warnedFull = false;
    m_page = std::make_unique<TexturePage>(FIRST_PAGE_SIZE, FIRST_PAGE_SIZE, TexturePage::Format::R8);
    Clear();
}

// Doubling gives the largest power of two not above side: 3000 gives 2048, and a side below 2048
// gives 1024. A page already larger keeps its size.
void Font::SetPageLimit(int side) {
    int limit = FIRST_PAGE_SIZE;
    while (limit < MAX_PAGE_LIMIT && limit * 2 <= side)
        limit *= 2;
    m_pageLimit = limit;
}

void Font::Clear() {
    m_glyphs.clear();
    std::fill(m_page->Pixels().begin(), m_page->Pixels().end(), uint8_t{0});
    m_page->MarkAllDirty();
    m_shelves.clear();
    m_shelvesBottom = 0;
    m_needsRoom = false;
    m_neededHeight = 0;
    ++m_generation;
}

// Copies the page into one of double width or height. Pixels keep their positions, so the shelves
// stay right unchanged. BeginFrame calls this only while a side is below the limit, so neither
// branch passes it.
void Font::Grow() {
    const int oldWidth = m_page->Width(), oldHeight = m_page->Height();
    int width = oldWidth, height = oldHeight;
    // Wider when a shelf could take the glyph that found no room (every shelf gains room at its
    // end), else taller (room for new shelves).
    bool shelfTallEnough = false;
    // m_neededHeight is the tallest failed request, so a shelf that suits it suits the others too.
    // With 40 needed and a shelf of 44, 1024x1024 becomes 2048x1024; without such a shelf it
    // becomes 1024x2048.
    for (const Shelf& shelf : m_shelves)
        shelfTallEnough = shelfTallEnough || shelf.height >= m_neededHeight;
    if (width < m_pageLimit && (shelfTallEnough || height >= m_pageLimit))
        width *= 2;
    else
        height *= 2;
    auto page = std::make_unique<TexturePage>(width, height, TexturePage::Format::R8);
    for (int y = 0; y < oldHeight; ++y)
        std::copy_n(m_page->Row(y), oldWidth, page->Row(y));
    // The glyphs keep their pixels; their coordinates shrink with the page (exact: powers of two).
    const glm::vec2 scale{static_cast<float>(oldWidth) / static_cast<float>(width),
                          static_cast<float>(oldHeight) / static_cast<float>(height)};
    for (auto& [key, glyph] : m_glyphs) {
        glyph.uvMin *= scale;
        glyph.uvMax *= scale;
    }
    m_page = std::move(page);
    m_needsRoom = false;
    m_neededHeight = 0;
    ++m_generation;
    Log::Debug("Font: glyph atlas grown to " + std::to_string(width) + "x" + std::to_string(height));
}

// m_tried is set before loading, so a failure is not read and logged again on each call. The line
// metrics use whichever face loaded first.
bool Font::Ready() {
    if (!m_tried) {
        m_tried = true;
        for (const char* path : {LATIN_FACE, CJK_FACE}) {
            auto file = AssetStore::Resolve(path);
            std::ifstream in;
            if (file)
                in.open(*file, std::ios::binary);
            auto face = std::make_unique<Face>();
            if (in) {
                in.seekg(0, std::ios::end);
                const std::streamoff length = in.tellg();
                in.seekg(0, std::ios::beg);
                // A stream that was never opened still tests true above, but tellg then gives -1.
                // This check leaves data empty for it and for an empty file.
                if (length > 0) {
                    face->data.resize(static_cast<size_t>(length));
                    in.read(reinterpret_cast<char*>(face->data.data()), length);
                    if (!in)
                        face->data.clear();
                }
            }
            // Finds the first font in the file: a collection may hold several, a plain font gives
            // 0 and unrecognised data gives -1.
            const int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
            if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
                Log::Error(std::string("Font: cannot load ") + path + " (" +
                           AssetStore::FullPath(path).string() + ")");
                continue;
            }
            m_faces.push_back(std::move(face));
        }
        if (m_faces.empty())
            Log::Error("Font: no face could be loaded; text draws as boxes");
    }
    return !m_faces.empty();
}

int Font::FaceOf(uint32_t codepoint) {
    if (!Ready())
        return -1;
    // Glyph index 0 stands for a missing character; the first loaded face that has it wins.
    for (size_t i = 0; i < m_faces.size(); ++i)
        if (stbtt_FindGlyphIndex(&m_faces[i]->info, static_cast<int>(codepoint)) != 0)
            return static_cast<int>(i);
    return -1;
}

float Font::Ascent(int pixelSize) {
    if (!Ready())
        return static_cast<float>(pixelSize) * 0.9f;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_faces[0]->info, &ascent, &descent, &gap);
    return static_cast<float>(ascent) *
           stbtt_ScaleForMappingEmToPixels(&m_faces[0]->info, static_cast<float>(pixelSize));
}

float Font::Descent(int pixelSize) {
    if (!Ready())
        return -static_cast<float>(pixelSize) * 0.25f;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_faces[0]->info, &ascent, &descent, &gap);
    return static_cast<float>(descent) *
           stbtt_ScaleForMappingEmToPixels(&m_faces[0]->info, static_cast<float>(pixelSize));
}

// Descent is negative, so subtracting it adds height: 1900 - (-500) + 0 units, at 2048 units per
// em and 32 pixels, give 37.5.
float Font::LineHeight(int pixelSize) {
    if (!Ready())
        return static_cast<float>(pixelSize) * 1.2f;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_faces[0]->info, &ascent, &descent, &gap);
    return static_cast<float>(ascent - descent + gap) *
           stbtt_ScaleForMappingEmToPixels(&m_faces[0]->info, static_cast<float>(pixelSize));
}

// Acts on the request left by Pack. It must run between frames, because Grow and Clear both
// invalidate coordinates already put in a draw list.
void Font::BeginFrame() {
    if (!m_needsRoom)
        return;
    if (m_page->Width() < m_pageLimit || m_page->Height() < m_pageLimit)
        Grow();
    else
        Clear();
}

// Reserves a padded cell and returns its inner corner in at: a 20x30 glyph needs 22x32. A cell
// larger than the page limit fails without asking for room, since no growth could hold it.
bool Font::Pack(int width, int height, glm::ivec2& at) {
    const int w = width + GLYPH_PADDING * 2, h = height + GLYPH_PADDING * 2;
    if (w > m_pageLimit || h > m_pageLimit)
        return false;
    const int pageWidth = m_page->Width();
    auto hasRoom = [&](const Shelf& shelf) { return shelf.height >= h && shelf.usedWidth + w <= pageWidth; };
    // The lowest shelf that fits without wasting more than a quarter of its height...
    Shelf* shelf = nullptr;
    // For h = 32 the tallest shelf accepted here is 32 + 8 + 2 = 42, which keeps small glyphs off
    // tall shelves while a new one still fits.
    for (Shelf& s : m_shelves)
        if (hasRoom(s) && s.height <= h + h / 4 + 2 && (!shelf || s.height < shelf->height))
            shelf = &s;
    // ...else a new shelf, else any shelf tall enough...
    if (!shelf && w <= pageWidth && m_shelvesBottom + h <= m_page->Height()) {
        m_shelves.push_back({m_shelvesBottom, h, 0});
        m_shelvesBottom += h;
        shelf = &m_shelves.back();
    }
    for (Shelf& s : m_shelves)
        if (!shelf && hasRoom(s))
            shelf = &s;
    // ...else room is made before the next frame.
    if (!shelf) {
        m_needsRoom = true;
        m_neededHeight = std::max(m_neededHeight, h);
        const bool atLimit = m_page->Width() >= m_pageLimit && m_page->Height() >= m_pageLimit;
        if (atLimit && !m_warnedFull) {
            Log::Warning("Font: glyph atlas full at " + std::to_string(m_page->Width()) + "x" +
                         std::to_string(m_page->Height()) + "; it is emptied before the next frame");
            m_warnedFull = true;
        }
        return false;
    }
    at = {shelf->usedWidth + GLYPH_PADDING, shelf->y + GLYPH_PADDING};
    shelf->usedWidth += w;
    return true;
}

// The reference points into m_glyphs and lasts until the page is emptied; adding glyphs does not
// move it. A glyph without room returns a shared blank that the next such glyph overwrites, so
// copy the result to keep it.
const GlyphInfo& Font::Glyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end())
        return it->second;

    GlyphInfo glyph;
    const int faceIndex = FaceOf(codepoint);
    std::vector<unsigned char> bitmap;
    if (faceIndex >= 0) {
        const stbtt_fontinfo& info = m_faces[static_cast<size_t>(faceIndex)]->info;
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
        glyph.size = {std::max(0, x1 - x0), std::max(0, y1 - y0)};
        // The rasteriser's y points down, so a box top of -23 lies above the baseline and becomes
        // a bearing of 23.
        glyph.bearing = {static_cast<float>(x0), static_cast<float>(-y0)};
        if (glyph.size.x > 0 && glyph.size.y > 0) {
            bitmap.resize(static_cast<size_t>(glyph.size.x) * static_cast<size_t>(glyph.size.y));
            stbtt_MakeGlyphBitmap(&info, bitmap.data(), glyph.size.x, glyph.size.y, glyph.size.x, scale,
                                  scale, index);
        }
    } else {
        // A hollow box the size of a capital letter: visible, never a crash.
        glyph.box = true;
        // At 28 pixels the box is 14 by 19 with a line of 2, and its advance is 14 + 2 * 2 = 18.
        // The minimums keep it visible at tiny sizes.
        const int w = std::max(2, pixelSize * 5 / 10), h = std::max(3, pixelSize * 7 / 10);
        const int line = std::max(1, pixelSize / 14);
        glyph.size = {w, h};
        glyph.bearing = {static_cast<float>(std::max(1, pixelSize / 10)), static_cast<float>(h)};
        glyph.advance = static_cast<float>(w + 2 * std::max(1, pixelSize / 10));
        bitmap.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < line || y < line || x >= w - line || y >= h - line)
                    bitmap[static_cast<size_t>(y * w + x)] = 255;
    }

    glm::ivec2 at{0};
    if (!bitmap.empty()) {
        if (!Pack(glyph.size.x, glyph.size.y, at)) {
            // No room this frame: draw nothing for it now; there is room before the next one.
            static GlyphInfo blank;
            // The advance is kept, so the text is already spaced correctly. The blank is not
            // cached, so a later call tries Pack again.
            blank = glyph;
            blank.size = {0, 0};
            return blank;
        }
        for (int y = 0; y < glyph.size.y; ++y)
            std::copy_n(bitmap.data() + static_cast<size_t>(y * glyph.size.x), glyph.size.x,
                        m_page->Row(at.y + y) + at.x);
        m_page->MarkDirty(at.y, at.y + glyph.size.y);
        const float invWidth = 1.0f / static_cast<float>(m_page->Width());
        const float invHeight = 1.0f / static_cast<float>(m_page->Height());
        // Row 0 of the bitmap is its top, so the bottom-left corner has the larger v: a 20x30
        // glyph at (1, 1) in a 1024 page runs from 31/1024 to 1/1024.
        glyph.uvMin = {static_cast<float>(at.x) * invWidth, static_cast<float>(at.y + glyph.size.y) * invHeight};
        glyph.uvMax = {static_cast<float>(at.x + glyph.size.x) * invWidth, static_cast<float>(at.y) * invHeight};
    }
    return m_glyphs.emplace(key, glyph).first->second;
}

} // namespace engine
