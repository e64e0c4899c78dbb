#pragma once
// A packaged text asset: its name (the file name without folder and extension) and its bytes.

#include <string>

struct TextAsset {
    std::string name;
    std::string text;
};
