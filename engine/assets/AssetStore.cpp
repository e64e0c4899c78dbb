#include "engine/assets/AssetStore.h"

#include "engine/platform/Paths.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == "..")
            return false;
    return true;
}

} // namespace

std::filesystem::path AssetStore::FullPath(std::string_view relativePath) {
    return Paths::AssetsDir() / std::filesystem::path(relativePath);
}

std::optional<std::filesystem::path> AssetStore::Resolve(std::string_view relativePath) {
    if (!IsSafeRelative(relativePath))
        return std::nullopt;
    std::filesystem::path full = FullPath(relativePath);
    std::error_code error;
    if (!std::filesystem::is_regular_file(full, error))
        return std::nullopt;
    return full;
}

std::optional<std::string> AssetStore::ReadText(std::string_view relativePath) {
    const auto full = Resolve(relativePath);
    if (!full)
        return std::nullopt;
    std::ifstream in(*full, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

} // namespace engine
