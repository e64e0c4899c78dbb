/*
 * Holds the save and assets folders in static fields. SaveDir falls back to DefaultSaveDir when no
 * folder was set and creates the folder once per path; SetSaveDir clears the ready flag so that a
 * new path is created too.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#if defined(__ANDROID__) || defined(__IPHONEOS__)
#include <SDL.h>
#endif
#include <system_error>

namespace engine {

std::filesystem::path Paths::DefaultSaveDir() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    // Phones have no XDG folders or HOME: the app's private storage is SDL's preference path.
    if (char* pref = SDL_GetPrefPath("", "forest-factory")) {
        std::filesystem::path dir(pref);
        // SDL allocated the string, and dir already has its own copy.
        SDL_free(pref);
        return dir;
    }
#endif
    // An empty variable counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "forest-factory";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "forest-factory";
    return std::filesystem::current_path() / "forest-factory-save";
}

void Paths::SetSaveDir(std::filesystem::path dir) {
    s_saveDir = std::move(dir);
    s_saveDirReady = false;
}

const std::filesystem::path& Paths::SaveDir() {
    if (s_saveDir.empty())
        s_saveDir = DefaultSaveDir();
    if (!s_saveDirReady) {
        std::error_code error;
        std::filesystem::create_directories(s_saveDir, error);
        if (error)
            Log::Error("cannot create the save folder " + s_saveDir.string() + ": " + error.message());
        // Set even after a failure, so the error is logged once per path.
        s_saveDirReady = true;
    }
    return s_saveDir;
}

void Paths::SetAssetsDir(std::filesystem::path dir) {
    s_assetsDir = std::move(dir);
}

const std::filesystem::path& Paths::AssetsDir() {
    return s_assetsDir;
}

} // namespace engine
