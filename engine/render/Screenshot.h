#pragma once
// Writes frames to PNG files.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class Screenshot {
public:
    // RGBA rows, top row first; alpha is written opaque. Logs and returns false on failure.
    static bool WritePng(const std::filesystem::path& file, int width, int height,
                         const std::vector<uint8_t>& rgba);
};

} // namespace engine
