#pragma once
// Fetches a table text from the packaged assets. It stands in for LocalAssetMgr.Load_RefData
// until the asset manager exists; the path and the failure message are the same.

#include "config/TextAsset.h"

#include <functional>
#include <string>
#include <string_view>

namespace RefDataAssets {

constexpr std::string_view basic_refdata = "refdata/";
// Table texts are files named like the asset with this extension ("refdata/floor.txt").
constexpr std::string_view TABLE_EXTENSION = ".txt";

// Reads "refdata/" + name and calls `callback` before returning: with the asset, or with nothing
// (after logging "Failed Load_RefData from " and the full path) when it is missing.
void Load_RefData(std::string_view name, const std::function<void(const TextAsset*)>& callback);

} // namespace RefDataAssets
