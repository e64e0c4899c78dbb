#pragma once
// Sprites of "Atlas/<pack>/<name>.png" or ".svg" under the assets folder, loaded through SDL2_image
// on first use and packed into shared atlas pages. SVGs are rasterised at the pixel density the
// screen asks for and again, larger, when a bigger screen asks for more. Nine-slice borders come
// from the pack's optional "borders.json": {"name": [left, bottom, right, top]} in UI units.

#include "engine/render/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;

    // The sprite, or null after logging "Sprite is null <atlas>/<name>". `pixelsPerUnit` is the
    // density wanted (screen pixels per UI unit); PNGs keep their own.
    static SpritePtr Get(std::string_view atlas, std::string_view name, float pixelsPerUnit = 1.0f);
    // The same, but read and rasterised only when it is first drawn (Refine) or measured
    // (Realised): until then the sprite names its atlas and name and has no page. A window builds
    // many icons it never shows, and a windowless run draws none. Null, logged as Get logs it, when
    // no such file exists.
    static SpritePtr GetDeferred(std::string_view atlas, std::string_view name, float pixelsPerUnit = 1.0f);
    // A sprite rasterised densely enough for `pixelsPerUnit`: the same one when it already is. A
    // deferred sprite is rasterised now, at the density asked for when it was got; null (logged)
    // when its file cannot be read.
    static SpritePtr Refine(const SpritePtr& sprite, float pixelsPerUnit);
    // A deferred sprite rasterised, without asking for more density.
    static SpritePtr Realised(const SpritePtr& sprite) { return Refine(sprite, 0.0f); }
    // Every deferred sprite not drawn yet, rasterised in the order they were asked for: a boot with
    // a window puts them on the GPU with the rest of its loading, so its first frame uploads none.
    static void RealiseDeferred();
    // A sprite from pixels made in code (RGBA rows, top row first).
    static SpritePtr FromPixels(std::string_view atlas, std::string_view name, int width, int height,
                                const std::vector<uint8_t>& rgba);
    // Forgets every sprite and page (tests; a change of assets folder).
    static void Clear();
    static size_t PageCount();
    static const TexturePage& PageAt(size_t index) { return *s_pages[index].texture; }

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::unique_ptr<TexturePage> texture;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    struct Entry {
        SpritePtr sprite;
        bool vector = false;
        bool missing = false;
        bool deferred = false; // `sprite` is a placeholder; `wanted` is the density to rasterise at
        float wanted = 1.0f;
    };
    // Rasterises a deferred entry; false (logged) when its file cannot be read.
    static bool Realise(const std::string& key, Entry& entry);
    static SpritePtr Load(const std::string& atlas, const std::string& name, float pixelsPerUnit);
    static SpritePtr Pack(const std::string& atlas, const std::string& name, int width, int height,
                          const uint8_t* rgba, glm::vec2 naturalSize, float pixelsPerUnit);
    static glm::vec4 BorderOf(const std::string& atlas, const std::string& name);

    static inline std::map<std::string, Entry, std::less<>> s_entries;
    static inline std::vector<std::string> s_deferred; // keys, in the order they were asked for
    static inline std::vector<Page> s_pages;
    static inline std::map<std::string, std::map<std::string, glm::vec4>, std::less<>> s_borders;
};

} // namespace engine
