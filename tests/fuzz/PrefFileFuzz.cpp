// The preference store opening any bytes as its file: never a crash, and always a store that
// works afterwards (in memory at worst).

#include "FuzzTarget.h"

#include "engine/platform/PrefStore.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietOnce();
    static const fs::path dir = fs::temp_directory_path() / ("ff-fuzz-prefs-" + std::to_string(getpid()));
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.sqlite3";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::PrefStore store;
        store.Open(file);
        store.GetInt("Gold", 0);
        store.GetString("Gold", "");
        store.SetInt("after", 1);
        store.Flush();
        if (store.GetInt("after", 0) != 1)
            fuzz::Broken("a value set after opening is lost");
    }
    fs::remove_all(dir, ignored);
    return 0;
}
