#pragma once
// The end of the game: every factory of the last world is done and the economy has started over;
// its one button rebuilds the scene at the first factory.

#include "ui/BaseWindowWrapper.h"

class GameClearWindow : public BaseWindowWrapper<GameClearWindow> {
public:
    void InitCtrl() override;
    void OnGoClick();
    // The reset has already happened: the only way on is the button.
    void OnBack() override {}
};
