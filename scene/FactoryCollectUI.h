#pragma once
// The label over the station with the factory's uncollected coins. The engine has no text in the
// 3D world yet: the text is kept here for the world-anchored label that will show it.

#include "engine/scene/Node.h"

#include <string>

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
    std::string txtCurCoin;
};
