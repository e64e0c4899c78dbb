/*
 * Loads pictures by atlas and name, packs them into shared texture pages and hands out sprites
 * that point into those pages. Get loads at once, while GetDeferred returns an empty placeholder
 * that RealiseDeferred, or a later Get or Refine, replaces with the real sprite. Load reads a PNG
 * or rasterises an SVG and passes the pixels to Pack, which finds room and computes the texture
 * coordinates. The state is static: s_entries remembers sprites, failures and placeholders by key,
 * and s_borders the nine-slice tables. Places in a page are not reused before Clear.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// SDL2_image is opened on the first picture read, not with the process: it pulls in the PNG, JPEG,
// TIFF and WebP libraries, and a windowless run reads no picture.
struct ImageApi {
    // The types come from the SDL_image header through decltype, which needs no link against the
    // library.
    decltype(&::IMG_Load) Load = nullptr;
    decltype(&::IMG_LoadSVG_RW) LoadSVG = nullptr;
    decltype(&::IMG_LoadSizedSVG_RW) LoadSizedSVG = nullptr;
    std::string error; // why it could not be opened
};

// Opened once and kept for the life of the process.
const ImageApi& Images() {
    static const ImageApi api = [] {
        ImageApi a;
        SharedLibrary images({"libSDL2_image-2.0.so.0", "libSDL2_image.so"});
        if (!images.Loaded()) {
            a.error = "cannot load SDL2_image: " + images.Error();
            Log::Error("SpriteAtlas: " + a.error);
            return a;
        }
        // Keeps only the first lookup error; one missing function is enough to discard the whole
        // table below.
        const auto find = [&](const char* name) {
            void* function = images.Find(name);
            if (!function && a.error.empty()) {
                a.error = "SDL2_image: " + images.Error();
                Log::Error("SpriteAtlas: " + a.error);
            }
            return function;
        };
        a.Load = reinterpret_cast<decltype(a.Load)>(find("IMG_Load"));
        a.LoadSVG = reinterpret_cast<decltype(a.LoadSVG)>(find("IMG_LoadSVG_RW"));
        a.LoadSizedSVG = reinterpret_cast<decltype(a.LoadSizedSVG)>(find("IMG_LoadSizedSVG_RW"));
        if (!a.error.empty()) { // all or nothing
            ImageApi none;
            none.error = a.error;
            return none;
        }
        return a;
    }();
    return api;
}

// The reason a picture could not be read: the library's own, or why there is no library.
std::string ImageError() {
    // IMG_GetError is SDL's own error call under another name, so it works without SDL2_image
    // being open.
    return Images().error.empty() ? std::string(IMG_GetError()) : Images().error;
}

constexpr int PADDING = 2;       // between sprites, so filtering never bleeds a neighbour in
constexpr int MAX_RASTER = 4096; // an SVG is never rasterised larger than this on a side
// An SVG is rasterised again only for a clearly denser need, so resizes do not churn the atlas.
constexpr float REFINE_STEP = 1.25f;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// RGBA bytes in memory order, whatever the source format.
Surface ToRgba(SDL_Surface* loaded) {
    if (!loaded)
        return nullptr;
    // Owned before converting, so the source is freed whether or not the conversion succeeds.
    Surface owned(loaded);
    return Surface(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The key is also the picture's path below Atlas/ without its extension; GetDeferred relies on
// that.
std::string Key(std::string_view atlas, std::string_view name) {
    return std::string(atlas) + "/" + std::string(name);
}

} // namespace

// Sprites keep a plain pointer to their page, so those handed out earlier must be fetched again
// before they are drawn.
void SpriteAtlas::Clear() {
    s_entries.clear();
    s_deferred.clear();
    s_pages.clear();
    s_borders.clear();
}

size_t SpriteAtlas::PageCount() {
    return s_pages.size();
}

// Reads an atlas's border file on the first request and answers from the table afterwards. A
// sprite without an entry gets zero insets.
glm::vec4 SpriteAtlas::BorderOf(const std::string& atlas, const std::string& name) {
    auto found = s_borders.find(atlas);
    if (found == s_borders.end()) {
        // The table is created before the file is read, so an absent or malformed file is
        // remembered as an empty table and not read again until Clear.
        auto& table = s_borders[atlas];
        if (auto text = AssetStore::ReadText("Atlas/" + atlas + "/borders.json")) {
            // With exceptions off, a syntax error gives a discarded value, which fails the object
            // test below.
            const auto json = nlohmann::json::parse(*text, nullptr, false);
            if (!json.is_object()) {
                Log::Error("SpriteAtlas: Atlas/" + atlas + "/borders.json is not a JSON object");
            } else {
                for (const auto& [key, value] : json.items()) {
                    if (value.is_array() && value.size() == 4 &&
                        std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_number(); }))
                        table[key] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                      value[3].get<float>()};
                    else
                        Log::Error("SpriteAtlas: bad border for " + atlas + "/" + key + " (want 4 numbers)");
                }
            }
        }
        found = s_borders.find(atlas);
    }
    auto it = found->second.find(name);
    return it == found->second.end() ? glm::vec4(0.0f) : it->second;
}

// A known sprite goes through Refine, which may return a denser one; an unknown one is loaded at
// the requested density. Null means that the picture is missing or unreadable.
SpritePtr SpriteAtlas::Get(std::string_view atlas, std::string_view name, float pixelsPerUnit) {
    const std::string key = Key(atlas, name);
    auto it = s_entries.find(key);
    if (it != s_entries.end() && it->second.deferred && !Realise(key, it->second))
        return nullptr;
    if (it != s_entries.end()) {
        // A remembered failure is logged at each request but costs no file access.
        if (it->second.missing) {
            Log::Error("Sprite is null " + key);
            return nullptr;
        }
        return Refine(it->second.sprite, pixelsPerUnit);
    }
    SpritePtr sprite = Load(std::string(atlas), std::string(name), pixelsPerUnit);
    if (!sprite) {
        s_entries[key] = Entry{nullptr, false, true};
        Log::Error("Sprite is null " + key);
    }
    return sprite;
}

// Checks only that a picture file exists and reads none. The placeholder has no page and zero
// size, so the holder must swap it through Refine or Get before drawing or measuring.
SpritePtr SpriteAtlas::GetDeferred(std::string_view atlas, std::string_view name, float pixelsPerUnit) {
    const std::string key = Key(atlas, name);
    auto it = s_entries.find(key);
    if (it != s_entries.end() && it->second.deferred) {
        // Asked for again before it was drawn: the density Get's Refine would have grown it to.
        if (pixelsPerUnit > it->second.wanted * REFINE_STEP)
            it->second.wanted = pixelsPerUnit;
        return it->second.sprite;
    }
    // Already loaded or known as missing: nothing is left to defer.
    if (it != s_entries.end())
        return Get(atlas, name, pixelsPerUnit);
    const std::string base = "Atlas/" + key;
    if (!AssetStore::Resolve(base + ".png") && !AssetStore::Resolve(base + ".svg"))
        return Get(atlas, name, pixelsPerUnit); // logged and remembered as missing there
    auto placeholder = std::make_shared<Sprite>();
    placeholder->atlas = std::string(atlas);
    placeholder->name = std::string(name);
    s_entries[key] = Entry{placeholder, false, false, true, pixelsPerUnit};
    s_deferred.push_back(key);
    return placeholder;
}

// A key stays listed even when Get or Refine has realised it in the meantime, so the deferred flag
// is tested again. Realise adds nothing to s_deferred, which keeps this loop valid.
void SpriteAtlas::RealiseDeferred() {
    for (const std::string& key : s_deferred)
        if (auto it = s_entries.find(key); it != s_entries.end() && it->second.deferred)
            Realise(key, it->second);
    s_deferred.clear();
}

// The key must be the one built from the placeholder's atlas and name, since Load stores its
// result under that key and so overwrites this entry.
bool SpriteAtlas::Realise(const std::string& key, Entry& entry) {
    // A copy of the pointer keeps the placeholder alive: Load takes its strings by reference and
    // replaces the entry that holds it.
    const SpritePtr placeholder = entry.sprite;
    if (Load(placeholder->atlas, placeholder->name, entry.wanted))
        return true; // Load replaced the entry
    entry = Entry{nullptr, false, true};
    Log::Error("Sprite is null " + key);
    return false;
}

// Looks the sprite up by its names, so an old raster or a placeholder is exchanged for the current
// sprite. Only SVG sprites can grow: one rasterised at 2 pixels per unit serves requests up to
// 2.5. Holders of the previous sprite can go on using it, as its pixels stay in the page.
SpritePtr SpriteAtlas::Refine(const SpritePtr& sprite, float pixelsPerUnit) {
    if (!sprite)
        return nullptr;
    const std::string key = Key(sprite->atlas, sprite->name);
    auto it = s_entries.find(key);
    if (it != s_entries.end() && it->second.deferred && !Realise(key, it->second))
        return nullptr;
    if (it != s_entries.end() && it->second.missing)
        return nullptr;
    if (it == s_entries.end() || !it->second.vector)
        return it == s_entries.end() ? sprite : it->second.sprite;
    const SpritePtr& current = it->second.sprite;
    // Rasterise again only for a clearly denser need, so resizes do not churn the atlas.
    if (pixelsPerUnit <= current->pixelsPerUnit * REFINE_STEP)
        return current;
    // A failed Load leaves the entry alone, so current still refers to a valid sprite below.
    if (SpritePtr denser = Load(sprite->atlas, sprite->name, pixelsPerUnit))
        return denser;
    return current;
}

// A PNG wins over an SVG of the same name, and an unreadable PNG does not fall back to the SVG.
// When neither file exists the result is null without a log line here; the callers report it.
SpritePtr SpriteAtlas::Load(const std::string& atlas, const std::string& name, float pixelsPerUnit) {
    const std::string base = "Atlas/" + atlas + "/" + name;
    if (auto png = AssetStore::Resolve(base + ".png")) {
        Surface surface = Images().Load ? ToRgba(Images().Load(png->string().c_str())) : nullptr;
        if (!surface) {
            Log::Error("SpriteAtlas: cannot read " + png->string() + ": " + ImageError());
            return nullptr;
        }
        SDL_LockSurface(surface.get());
        std::vector<uint8_t> rows(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4);
        // Copied row by row because a surface's pitch can be larger than its width times 4, while
        // Pack expects tightly packed rows.
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(rows.data() + static_cast<size_t>(y) * static_cast<size_t>(surface->w) * 4,
                        static_cast<const uint8_t*>(surface->pixels) +
                            static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
                        static_cast<size_t>(surface->w) * 4);
        SDL_UnlockSurface(surface.get());
        SpritePtr sprite =
            Pack(atlas, name, surface->w, surface->h, rows.data(),
                 glm::vec2(static_cast<float>(surface->w), static_cast<float>(surface->h)), 1.0f);
        // Not marked as vector, so Refine returns it whatever the density asked for.
        s_entries[Key(atlas, name)] = Entry{sprite, false, false};
        return sprite;
    }
    if (auto svg = AssetStore::Resolve(base + ".svg")) {
        SDL_RWops* probe = Images().LoadSVG ? SDL_RWFromFile(svg->string().c_str(), "rb") : nullptr;
        // Loaded at its natural size first, which gives the sprite its size in UI units.
        // IMG_LoadSVG_RW does not close the stream, hence the close below.
        Surface natural = probe ? ToRgba(Images().LoadSVG(probe)) : nullptr;
        if (probe)
            SDL_RWclose(probe);
        if (!natural || natural->w <= 0 || natural->h <= 0) {
            Log::Error("SpriteAtlas: cannot read " + svg->string() + ": " + ImageError());
            return nullptr;
        }
        const glm::vec2 size(static_cast<float>(natural->w), static_cast<float>(natural->h));
        // The upper bound keeps the longer side within MAX_RASTER: a 512x256 picture asked for at
        // 10 is held to 8 and becomes 4096x2048.
        const float density =
            std::clamp(pixelsPerUnit, 0.05f, static_cast<float>(MAX_RASTER) / std::max(size.x, size.y));
        const int width = std::max(1, static_cast<int>(std::ceil(size.x * density)));
        const int height = std::max(1, static_cast<int>(std::ceil(size.y * density)));
        // At the natural size the probe already is the raster (scale 1): rasterise only once.
        Surface raster;
        if (width == natural->w && height == natural->h) {
            raster = std::move(natural);
        } else {
            // The probe's stream has been read and closed, so the file is opened again.
            // LoadSizedSVG needs no null test: the function table is all or nothing, and LoadSVG
            // has already worked.
            SDL_RWops* rw = SDL_RWFromFile(svg->string().c_str(), "rb");
            raster = rw ? ToRgba(Images().LoadSizedSVG(rw, width, height)) : nullptr;
            if (rw)
                SDL_RWclose(rw);
        }
        if (!raster) {
            Log::Error("SpriteAtlas: cannot rasterise " + svg->string() + ": " + ImageError());
            return nullptr;
        }
        SDL_LockSurface(raster.get());
        std::vector<uint8_t> rows(static_cast<size_t>(raster->w) * static_cast<size_t>(raster->h) * 4);
        for (int y = 0; y < raster->h; ++y)
            std::memcpy(rows.data() + static_cast<size_t>(y) * static_cast<size_t>(raster->w) * 4,
                        static_cast<const uint8_t*>(raster->pixels) +
                            static_cast<size_t>(y) * static_cast<size_t>(raster->pitch),
                        static_cast<size_t>(raster->w) * 4);
        SDL_UnlockSurface(raster.get());
        // The size stays the natural one, so a denser raster does not change layout. The density
        // is taken from the real width, since rounding up can raise it: 10 units at 1.25 give 13
        // pixels, so 1.3.
        SpritePtr sprite = Pack(atlas, name, raster->w, raster->h, rows.data(), size,
                                static_cast<float>(raster->w) / size.x);
        s_entries[Key(atlas, name)] = Entry{sprite, true, false};
        return sprite;
    }
    return nullptr;
}

// Registers the pixels under the key, replacing any entry there, so Get finds them without a file.
// Bad dimensions or too few bytes give null and register nothing.
SpritePtr SpriteAtlas::FromPixels(std::string_view atlas, std::string_view name, int width, int height,
                                  const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return nullptr;
    SpritePtr sprite = Pack(std::string(atlas), std::string(name), width, height, rgba.data(),
                            glm::vec2(static_cast<float>(width), static_cast<float>(height)), 1.0f);
    s_entries[Key(atlas, name)] = Entry{sprite, false, false};
    return sprite;
}

// Expects tightly packed RGBA rows, top row first, with both sides at least 1. It does not touch
// s_entries; the callers register the result.
SpritePtr SpriteAtlas::Pack(const std::string& atlas, const std::string& name, int width, int height,
                            const uint8_t* rgba, glm::vec2 naturalSize, float pixelsPerUnit) {
    // A 100x40 picture takes a 104x44 cell. A 50x20 one then fits beside it at x 104, while a
    // 50x60 one is too tall for that shelf and opens a new one at y 44.
    const int w = width + 2 * PADDING, h = height + 2 * PADDING;
    Page* target = nullptr;
    int px = 0, py = 0;
    // Shelf packing: the first shelf tall enough with room left, else a new shelf, else a new page.
    for (Page& page : s_pages) {
        for (Shelf& shelf : page.shelves) {
            if (h <= shelf.height && shelf.x + w <= page.texture->Width()) {
                target = &page;
                px = shelf.x;
                py = shelf.y;
                shelf.x += w;
                break;
            }
        }
        // The break above leaves only the shelf loop.
        if (target)
            break;
        if (page.nextY + h <= page.texture->Height() && w <= page.texture->Width()) {
            page.shelves.push_back({page.nextY, h, w});
            target = &page;
            px = 0;
            py = page.nextY;
            page.nextY += h;
            break;
        }
    }
    if (!target) {
        Page page;
        // A picture larger than PAGE_SIZE gets a page grown to fit, so packing does not fail for
        // size.
        page.texture = std::make_unique<TexturePage>(std::max(PAGE_SIZE, w), std::max(PAGE_SIZE, h),
                                                     TexturePage::Format::Rgba8);
        page.shelves.push_back({0, h, w});
        page.nextY = h;
        s_pages.push_back(std::move(page));
        target = &s_pages.back();
        px = py = 0;
    }
    TexturePage& texture = *target->texture;
    // Copy with the edge pixels repeated into the padding.
    for (int y = -PADDING; y < height + PADDING; ++y) {
        // With a height of 16, rows -2 and -1 read row 0, and rows 16 and 17 read row 15.
        const int sy = std::clamp(y, 0, height - 1);
        uint8_t* row = texture.Row(py + PADDING + y);
        for (int x = -PADDING; x < width + PADDING; ++x) {
            const int sx = std::clamp(x, 0, width - 1);
            std::memcpy(
                row + static_cast<size_t>(px + PADDING + x) * 4,
                rgba + (static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)) * 4,
                4);
        }
    }
    // The range covers the padding rows too, as they were written as well.
    texture.MarkDirty(py, py + h);
    auto sprite = std::make_shared<Sprite>();
    sprite->atlas = atlas;
    sprite->name = name;
    // The texture is allocated on its own, so this pointer stays good when s_pages grows and moves
    // its Page objects.
    sprite->page = &texture;
    // The coordinates leave the padding out: a 32x16 picture in the corner of a 1024-pixel page
    // runs from 2/1024 to 34/1024 in u and from 18/1024 at its bottom to 2/1024 at its top in v.
    const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    // Page rows run top to bottom like the image; uv y grows with the row, so the top edge has the smaller v.
    sprite->uvMin = {static_cast<float>(px + PADDING) / tw, static_cast<float>(py + PADDING + height) / th};
    sprite->uvMax = {static_cast<float>(px + PADDING + width) / tw, static_cast<float>(py + PADDING) / th};
    sprite->size = naturalSize;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->border = BorderOf(atlas, name);
    return sprite;
}

} // namespace engine
