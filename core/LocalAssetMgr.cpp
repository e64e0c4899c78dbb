/*
 * Turns short asset names into paths under the assets root and loads what is found there. Each
 * loader joins its fixed folder with the name. Templates then go through LoadTemplate to the
 * shared TemplateStore, while sprites and sounds try a list of extensions through
 * ResolveWithExtensions. A file that is not found is logged with its full path, and the caller
 * gets a null or empty result to handle.
 */
#include "core/LocalAssetMgr.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <array>

using engine::AssetStore;
using engine::Log;

namespace {

constexpr std::string_view TEMPLATE_EXTENSION = ".json";
// The order is the preference: when a .png and a .svg share one name, the .png wins.
constexpr std::array<std::string_view, 2> SPRITE_EXTENSIONS = {".png", ".svg"};
constexpr std::array<std::string_view, 3> SOUND_EXTENSIONS = {".wav", ".ogg", ".mp3"};

std::string Joined(std::string_view prefix, std::string_view name) {
    std::string path(prefix);
    path += name;
    return path;
}

// The comparison is case-sensitive: "click.WAV" does not match ".wav", so the resolver would go on
// to look for "click.WAV.wav".
template <size_t N>
bool HasExtension(std::string_view path, const std::array<std::string_view, N>& extensions) {
    for (std::string_view extension : extensions)
        if (path.ends_with(extension))
            return true;
    return false;
}

// The first of `path` (when it already names one of the extensions) or path + extension that exists.
template <size_t N>
std::optional<std::filesystem::path>
ResolveWithExtensions(const std::string& path, const std::array<std::string_view, N>& extensions) {
    // A name with a listed extension is tried only as it stands, so a missing "coin.png" does not
    // fall back to "coin.svg".
    if (HasExtension(path, extensions))
        return AssetStore::Resolve(path);
    for (std::string_view extension : extensions)
        if (auto found = AssetStore::Resolve(path + std::string(extension)))
            return found;
    return std::nullopt;
}

std::string FullPathText(std::string_view path) {
    return AssetStore::FullPath(path).string();
}

} // namespace

void LocalAssetMgr::Init() {
    m_dataPath = engine::Paths::AssetsDir();
}

void LocalAssetMgr::Load_RefData(std::string_view name,
                                 const std::function<void(const TextAsset*)>& callback) {
    const std::string path = Joined(basic_refdata, name) + std::string(TABLE_EXTENSION);
    auto text = AssetStore::ReadText(path);
    if (!text) {
        Log::Error("Failed Load_RefData from " + FullPathText(path));
        if (callback)
            callback(nullptr);
        return;
    }
    // The asset is a local, so the pointer passed to the callback is valid only during that call;
    // a callback that needs the text later must copy it.
    const TextAsset asset{std::string(name), std::move(*text)};
    if (callback)
        callback(&asset);
}

// The path is a by-value copy because the extension may be appended to it. The failure text is put
// straight in front of the full path in the log, so it has to end with its own space.
LocalAssetMgr::TemplatePtr LocalAssetMgr::LoadTemplate(std::string path, std::string_view failure) {
    if (!path.ends_with(TEMPLATE_EXTENSION))
        path += TEMPLATE_EXTENSION;
    // A missing file gets only our message; a broken one also gets the store's, which says where.
    TemplatePtr loaded = AssetStore::Exists(path) ? engine::TemplateStore::Shared().Load(path) : nullptr;
    if (!loaded)
        Log::Error(std::string(failure) + FullPathText(path));
    return loaded;
}

LocalAssetMgr::TemplatePtr LocalAssetMgr::Load_UI(std::string_view name) {
    // "Win_" is a file name prefix, not a folder: "Shop" becomes "ui/Win_Shop.json".
    return LoadTemplate(Joined(std::string(basic_ui) + "Win_", name), "Failed UIPrb_Local from ");
}

LocalAssetMgr::TemplatePtr LocalAssetMgr::Load_UIPrefab(std::string_view name) {
    return LoadTemplate(Joined(std::string(basic_ui) + "Prefab/", name), "Failed Load_UIPrefab from ");
}

LocalAssetMgr::TemplatePtr LocalAssetMgr::Load_Prefab(std::string_view name) {
    return LoadTemplate(Joined("Prefab/", name), "Failed Load_UIPrefab from ");
}

LocalAssetMgr::TemplatePtr LocalAssetMgr::Load_Avatar(std::string_view name) {
    return LoadTemplate(Joined("Atlas/Avatar/", name), "Failed Load_UIPrefab from ");
}

LocalAssetMgr::TemplatePtr LocalAssetMgr::Load_Anim(std::string_view name) {
    return LoadTemplate(Joined("Atlas/Anim/", name), "Failed Load_Anim from ");
}

std::optional<UISpriteAsset> LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name) {
    const std::string path = "Atlas/" + std::string(pack) + "/" + std::string(name);
    // An empty pack or name skips the search, which would otherwise look for files such as
    // "Atlas/Main/.png", and ends in the same logged failure as a missing file.
    auto file = pack.empty() || name.empty() ? std::nullopt : ResolveWithExtensions(path, SPRITE_EXTENSIONS);
    if (!file) {
        Log::Error("Load_UISprite: sprite = " + FullPathText(path) + ", failed!");
        return std::nullopt;
    }
    // The name stays as the caller gave it, with or without an extension; only the path holds the
    // resolved file.
    return UISpriteAsset{std::string(pack), std::string(name), *file};
}

engine::AudioClipPtr LocalAssetMgr::Load_Music(std::string_view name) {
    const std::string path = Joined(basic_music, name);
    auto file = name.empty() ? std::nullopt : ResolveWithExtensions(path, SOUND_EXTENSIONS);
    if (!file) {
        Log::Error("Failed Load_Music from " + FullPathText(path));
        return nullptr;
    }
    // Checked after the file lookup, so a missing sound is still logged on a machine without an
    // audio device.
    if (!engine::Audio::Available())
        return nullptr; // no device: play silently (the device logged its warning once)
    std::string problem;
    engine::AudioClipPtr clip = engine::Audio::Load(*file, &problem);
    if (!clip)
        Log::Error("Failed Load_Music from " + FullPathText(path) + " (" + problem + ")");
    return clip;
}
