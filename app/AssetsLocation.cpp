/*
 * Builds the ordered list of possible assets folders and picks the first that contains a refdata
 * directory, unless an explicit flag settles the choice without a search.
 */
#include "app/AssetsLocation.h"

#include <system_error>

namespace {

// A folder only counts when it holds the tables: a stray empty "assets" or share folder is skipped.
bool HoldsAssets(const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code overload returns false for a missing or unreadable path instead of throwing,
    // so the search goes on to the next candidate.
    return std::filesystem::is_directory(folder / "refdata", error);
}

} // namespace

std::vector<std::filesystem::path> AssetsCandidates(const std::filesystem::path& executableDir,
                                                    const std::vector<std::filesystem::path>& fixed) {
    // With /opt/game/bin as the executable's folder, the second entry becomes
    // /opt/game/share/forest-factory; ".." is folded as text, without looking at the disk.
    std::vector<std::filesystem::path> candidates = {
        executableDir / "assets",
        (executableDir / ".." / "share" / "forest-factory").lexically_normal(),
    };
    candidates.insert(candidates.end(), fixed.begin(), fixed.end());
    return candidates;
}

std::filesystem::path FindAssetsDir(const std::string& flag,
                                    const std::vector<std::filesystem::path>& candidates,
                                    std::string& problem) {
    problem.clear();
    if (!flag.empty())
        return flag;
    for (const auto& candidate : candidates)
        if (HoldsAssets(candidate))
            return candidate;
    problem = "no assets folder found; tried";
    for (const auto& candidate : candidates) {
        problem += ' ';
        problem += candidate.string();
    }
    problem += " (pass --assets DIR)";
    return candidates.empty() ? std::filesystem::path("assets") : candidates.front();
}
