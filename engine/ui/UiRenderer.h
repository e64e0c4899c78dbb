#pragma once
// Builds the UI pass: every root canvas in draw order, each graphic back to front, clipped by the
// masks above it.

#include "engine/render/UiDrawList.h"

namespace engine {

class UiRenderer {
public:
    static void Build(UiDrawList& list);
};

} // namespace engine
