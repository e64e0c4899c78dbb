#pragma once
// The flying bonus's claim: free cash, ten minutes of auto collect or five minutes of speed boost,
// each for a rewarded ad. Closing the window loses the bonus.

#include "services/AdType.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/TopPanelProxy.h"

namespace engine {
class Node;
class Text;
class Image;
} // namespace engine

class FlyRewardWindow : public BaseWindowWrapper<FlyRewardWindow> {
public:
    static constexpr float POP_TIME = 0.3f;

    double reward = 0.0;
    engine::Node* bg = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Text* txtDesc = nullptr;
    engine::Text* txtReward = nullptr;
    engine::Node* btnCollect = nullptr;
    engine::Node* btnBoost = nullptr;
    engine::Node* btnAutoCollect = nullptr;
    FlyRewardType curRewardType = FlyRewardType::Coin;
    AdType adType = AdType::fly_coin;

    static void OpenWindow(FlyRewardType type, double reward);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnAdClick();
    void SuccessAD();
};
