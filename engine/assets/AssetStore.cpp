#include "engine/assets/AssetStore.h"

#include "engine/platform/Paths.h"

#include <cstdint>
#include <cstdio>
#include <memory>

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
    // Read whole into a string of the file's size: copying through a string stream cost a good
    // part of reading the templates at boot.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(full->c_str(), "rb"), &std::fclose);
    if (!in)
        return std::nullopt;
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(*full, sizeError);
    std::string text(sizeError ? 0 : static_cast<size_t>(size), '\0');
    text.resize(std::fread(text.data(), 1, text.size(), in.get()));
    // Whatever lies past the size seen (a file that grew meanwhile, or no size known).
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;)
        text.append(chunk, got);
    if (std::ferror(in.get()))
        return std::nullopt;
    return text;
}

} // namespace engine
