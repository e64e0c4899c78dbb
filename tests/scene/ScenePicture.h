#pragma once
// A picture the game wrote (a --screenshot PNG), read back as RGBA for colour checks, and the
// colour test for the platform's deck under the scene's light.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <glm/glm.hpp>
#include <vector>

namespace scene_test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    glm::vec3 At(int x, int y) const { // y from the top
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

inline bool Load(const std::filesystem::path& file, Picture& out) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded)
        return false;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface)
        return false;
    out.width = surface->w;
    out.height = surface->h;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4,
                    static_cast<const uint8_t*>(surface->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
                    static_cast<size_t>(out.width) * 4);
    SDL_FreeSurface(surface);
    return true;
}

inline bool IsWood(const glm::vec3& p) { // the deck's planks and beams under the scene's light
    return p.r > p.g + 12.0f && p.g > p.b + 8.0f && p.r > 70.0f && p.r - p.b > 45.0f;
}

} // namespace scene_test
