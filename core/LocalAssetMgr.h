#pragma once
// The one gateway to the packaged assets: each kind of asset lives under a fixed folder of the
// assets root and is loaded synchronously. A missing asset logs its kind's error and yields nothing.

#include "config/TextAsset.h"
#include "core/Singleton.h"
#include "engine/assets/Template.h"
#include "engine/platform/Audio.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A sprite file found under "Atlas/<pack>/": the UI's sprite layer rasterises it from here.
struct UISpriteAsset {
    std::string pack;
    std::string name;
    std::filesystem::path path; // the .png or .svg file
};

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    static constexpr std::string_view basic_ui = "ui/";
    static constexpr std::string_view basic_refdata = "refdata/";
    static constexpr std::string_view basic_music = "Sound/";
    // Table texts are files named like the asset with this extension ("refdata/floor.txt").
    static constexpr std::string_view TABLE_EXTENSION = ".txt";

    using TemplatePtr = std::shared_ptr<const engine::Template>;

    void Init();
    void Clear() {}
    // Where the assets were read from at Init (shown by debugging tools).
    const std::filesystem::path& DataPath() const { return m_dataPath; }

    // Reads "refdata/" + name and calls `callback` before returning: with the asset, or with nothing
    // after logging "Failed Load_RefData from " and the full path.
    void Load_RefData(std::string_view name, const std::function<void(const TextAsset*)>& callback);
    TemplatePtr Load_UI(std::string_view name);       // "ui/Win_" + name
    TemplatePtr Load_UIPrefab(std::string_view name); // "ui/Prefab/" + name
    TemplatePtr Load_Prefab(std::string_view name);   // "Prefab/" + name
    TemplatePtr Load_Avatar(std::string_view name);   // "Atlas/Avatar/" + name
    TemplatePtr Load_Anim(std::string_view name);     // "Atlas/Anim/" + name
    // "Atlas/<pack>/<name>" as a .png or .svg (the extension may be given).
    std::optional<UISpriteAsset> Load_UISprite(std::string_view pack, std::string_view name);
    // "Sound/" + name as .wav, .ogg or .mp3 (the extension may be given). Null when the file is
    // missing (logged) and, silently, when there is no audio device.
    engine::AudioClipPtr Load_Music(std::string_view name);

private:
    TemplatePtr LoadTemplate(std::string path, std::string_view failure);

    std::filesystem::path m_dataPath;
};
