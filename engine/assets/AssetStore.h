#pragma once
// The one asset store, rooted at the assets folder (Paths::AssetsDir). Paths are relative to the
// root with forward slashes ("refdata/floor.txt"); anything that climbs out of the root is refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AssetStore {
public:
    // The file's full path when it exists inside the root; nothing otherwise (no log).
    static std::optional<std::filesystem::path> Resolve(std::string_view relativePath);
    static bool Exists(std::string_view relativePath) { return Resolve(relativePath).has_value(); }
    // The file's bytes; nothing when it is missing or unreadable (no log: callers log their own message).
    static std::optional<std::string> ReadText(std::string_view relativePath);
    // The full path the asset would have, for messages.
    static std::filesystem::path FullPath(std::string_view relativePath);
};

} // namespace engine
