// Asset files are read whole and byte for byte, whatever their size or content.
#include "engine/assets/AssetStore.h"
#include "engine/platform/Paths.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

TEST(AssetStoreTest, ReadsFilesWholeAndExactly) {
    testing_support::TempDir dir;
    Paths::SetAssetsDir(dir.Path());
    std::string large;
    // Builds at least 12305 bytes, past three blocks of 4096 and no multiple of them. A line break
    // follows every multiple of 7, so the text also holds CR LF pairs.
    for (int i = 0; large.size() < 3 * 4096 + 17; ++i)
        large += std::to_string(i) + (i % 7 ? "," : "\r\n");
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The explicit length 6 keeps the bytes after the embedded NUL, where a plain C string would
    // end after "a".
    for (const Case& c : {Case{"empty.json", ""}, Case{"small.json", "{\"a\": 1}\n"},
                          Case{"binary.bin", std::string("a\0b\r\n\xff", 6)}, Case{"large.json", large}}) {
        // Binary mode stops the platform from translating line ends while writing, which would
        // spoil the comparison.
        std::ofstream(dir.Path() / c.name, std::ios::binary) << c.bytes;
        const auto text = AssetStore::ReadText(c.name);
        // An empty file must give an empty string, distinct from the nullopt of a missing one.
        ASSERT_TRUE(text.has_value()) << c.name;
        EXPECT_EQ(*text, c.bytes) << c.name;
    }
    EXPECT_FALSE(AssetStore::ReadText("missing.json").has_value());
    std::filesystem::create_directories(dir.Path() / "folder.json");
    EXPECT_FALSE(AssetStore::ReadText("folder.json").has_value()) << "a folder is no file";
}
