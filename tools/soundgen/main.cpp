// ff-soundgen OUTDIR: writes the game's effects and music as WAV files into OUTDIR.

#include "Sounds.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ff-soundgen OUTDIR\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        std::cerr << "ff-soundgen: cannot create " << folder.string() << ": " << code.message() << "\n";
        return 1;
    }
    for (const soundgen::SoundRecipe& recipe : soundgen::Recipes()) {
        std::string error;
        // Written beside and renamed, so a reader never sees half a file.
        const auto target = folder / (std::string(recipe.name) + ".wav");
        const auto partial = folder / (std::string(recipe.name) + ".wav.part");
        if (!soundgen::WriteWav(partial.string(), recipe.make(), error)) {
            std::cerr << "ff-soundgen: " << error << "\n";
            return 1;
        }
        std::filesystem::rename(partial, target, code);
        if (code) {
            std::cerr << "ff-soundgen: cannot write " << target.string() << ": " << code.message() << "\n";
            return 1;
        }
    }
    return 0;
}
