#pragma once
// A short message ("Not much cash") that closes by itself after 1.5 s; a second message while
// one is shown only replaces the text.

#include "config/CompositeFormat.h"
#include "ui/BaseWindowWrapper.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

class MsgTipWindow : public BaseWindowWrapper<MsgTipWindow> {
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
