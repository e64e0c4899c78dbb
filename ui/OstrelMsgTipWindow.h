#pragma once
// The ads layer's short messages ("Please wait AD count reset!"): the same behaviour as MsgTipWindow
// in a window of its own, so an ad notice never replaces a game message.

#include "config/CompositeFormat.h"
#include "ui/BaseWindowWrapper.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

class OstrelMsgTipWindow : public BaseWindowWrapper<OstrelMsgTipWindow> {
public:
    static constexpr float CLOSE_DELAY = 0.5f;

    engine::Text* txtTitle = nullptr;
    float curTime = 0.0f;
    float closeTime = 1.5f;
    bool closing = false;

    static void ShowTip(const std::string& titleStr, std::vector<FormatArg> objs = {});

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnUpdate() override;
};
