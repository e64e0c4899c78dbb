#pragma once
// One stacking layer of the station or of the truck bed: the layer node and its slots, each slot
// giving a local position and rotation. Layer k holds the items of model k (0 = wood).

#include "engine/scene/Node.h"

#include <array>
#include <vector>

struct PutProduct {
    engine::Node* parent = nullptr;
    std::vector<engine::Node*> products;
};

// Height of one item of each model when stacked (index = model: 0 wood, 1..10 the floors' products).
inline constexpr std::array<float, 11> PRODUCT_OFFSET_Y = {0.4f, 0.25f, 0.4f, 0.4f,  0.2f, 0.55f,
                                                           0.4f, 0.4f,  0.4f, 0.55f, 0.3f};

inline float ProductOffsetY(int modelID) {
    return modelID >= 0 && modelID < static_cast<int>(PRODUCT_OFFSET_Y.size()) ? PRODUCT_OFFSET_Y[modelID]
                                                                               : PRODUCT_OFFSET_Y[0];
}
