#pragma once
// The floor prestige offer: a fully upgraded floor goes back to level 1 for a permanent ×4 stage,
// granted for a rewarded ad.

#include "ui/BaseWindowWrapper.h"

namespace engine {
class Text;
class Image;
} // namespace engine
class FloorInfo;

class ResetFloorWindow : public BaseWindowWrapper<ResetFloorWindow> {
public:
    engine::Text* txtCurStage = nullptr;
    engine::Text* txtNextStage = nullptr;
    engine::Text* txtGain = nullptr; // the next stage's income multiple
    engine::Image* imgIcon = nullptr;
    FloorInfo* floorInfo = nullptr;

    // Opens the window for this floor (the machine window's reset button).
    static void ShowFor(FloorInfo* info);

    void InitCtrl() override;
    void OnClose() override;
    void SetData(FloorInfo* info);
    void Refresh();
    void OnResetClick();
    void SuccessAD();
};
