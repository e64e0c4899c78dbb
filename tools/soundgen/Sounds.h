#pragma once
// The game's effects and its music, each made from scratch by the synthesiser.

#include "Synth.h"

#include <vector>

namespace soundgen {

struct SoundRecipe {
    const char* name; // file name without ".wav", as the game asks for it under "Sound/"
    Buffer (*make)();
};

const std::vector<SoundRecipe>& Recipes();

} // namespace soundgen
