#pragma once
// The label over the station with the factory's uncollected coins: world-anchored UI included on
// the platform's "collectUI" child (assets/ui/Prefab/CollectUI), its amount on "Text (TMP)".

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Text;
}
class PlatformCar;

class FactoryCollectUI {
public:
    explicit FactoryCollectUI(engine::Node* node);
    void SetData(PlatformCar* platform);
    void RefreshCoin();
    void ClearData();

    engine::Node* ItemGO = nullptr;
    engine::Node* Trans = nullptr;
    PlatformCar* platformCar = nullptr; // `PlatformCar` of the label; named apart from the type
    engine::Text* txtCurCoin = nullptr;
    std::string coinText; // what the label shows, also without its text node
};
