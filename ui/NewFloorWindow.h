#pragma once
// Announces a newly unlocked floor with its machine's picture; OK sends the camera to it.

#include "ui/BaseWindowWrapper.h"

#include <vector>

namespace engine {
class Node;
}
class FloorInfo;

class NewFloorWindow : public BaseWindowWrapper<NewFloorWindow> {
public:
    std::vector<engine::Node*> modelList;
    FloorInfo* floorInfo = nullptr;
    int FloorID = 0;

    void SetData(FloorInfo* info);
    void InitCtrl() override;
    void OnOpen() override;
    void OnClose() override;
    void OnOKClick();
};
