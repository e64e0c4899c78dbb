#pragma once
// Where the game's assets are, in this order: the --assets folder; "assets" beside the executable
// (a build folder); "../share/forest-factory" from the executable (any install prefix); the
// configured install prefix's share folder; the source tree (a developer's run of a moved binary).

#include <filesystem>
#include <string>
#include <vector>

// The folders to try, first to last. `fixed` are the compiled-in ones that come after the two
// found from the executable's own folder.
std::vector<std::filesystem::path> AssetsCandidates(const std::filesystem::path& executableDir,
                                                    const std::vector<std::filesystem::path>& fixed);

// The first candidate that holds the game's tables. `flag` (--assets, already checked to exist)
// wins outright. When nothing qualifies, `problem` lists what was tried and the first candidate is
// returned, so the missing tables are then reported by name as they are loaded.
std::filesystem::path FindAssetsDir(const std::string& flag,
                                    const std::vector<std::filesystem::path>& candidates,
                                    std::string& problem);
