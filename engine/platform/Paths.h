#pragma once
// Where the game reads its assets and keeps its save. Both are set once at start-up.

#include <filesystem>
#include <string>

namespace engine {

class Paths {
public:
    // The save folder: --save-dir, else $XDG_DATA_HOME/forest-factory, else
    // ~/.local/share/forest-factory (on a phone: SDL's preference path, the app's private storage).
    // Created on first use; an error is logged if it cannot be.
    static const std::filesystem::path& SaveDir();
    static void SetSaveDir(std::filesystem::path dir);
    static std::filesystem::path DefaultSaveDir();

    // The assets root, chosen once at start-up by the executable (which owns the search order).
    static const std::filesystem::path& AssetsDir();
    static void SetAssetsDir(std::filesystem::path dir);

private:
    static inline std::filesystem::path s_saveDir;
    static inline bool s_saveDirReady = false;
    static inline std::filesystem::path s_assetsDir;
};

} // namespace engine
