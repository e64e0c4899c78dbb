/*
 * Builds the path of a table text, reads it and hands the result to the callback, with null
 * standing for a failed read.
 */
#include "config/RefDataAssets.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace RefDataAssets {

void Load_RefData(std::string_view name, const std::function<void(const TextAsset*)>& callback) {
    std::string path(basic_refdata);
    path += name;
    path += TABLE_EXTENSION;
    auto text = engine::AssetStore::ReadText(path);
    if (!text) {
        engine::Log::Error("Failed Load_RefData from " + engine::AssetStore::FullPath(path).string());
        if (callback)
            callback(nullptr);
        return;
    }
    // Lives on this stack frame, so the callback must not keep the pointer after it returns.
    const TextAsset asset{std::string(name), std::move(*text)};
    if (callback)
        callback(&asset);
}

} // namespace RefDataAssets
