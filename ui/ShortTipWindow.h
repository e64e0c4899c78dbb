#pragma once
// A short message ("Not much cash") that closes by itself after 1.5 s; a second message while
// one is shown only replaces the text. The game's messages and the ads layer's notices each have
// a window of this kind, so an ad notice never replaces a game message.

#include "config/CompositeFormat.h"
#include "core/Util.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/UiUtil.h"

#include <string>
#include <vector>

template <class T> class ShortTipWindow : public BaseWindowWrapper<T> {
public:
    static constexpr float CLOSE_DELAY = 0.5f;

    engine::Text* txtTitle = nullptr;
    float curTime = 0.0f;
    float closeTime = 1.5f;
    bool closing = false;

    static void ShowTip(const std::string& titleStr, std::vector<FormatArg> objs = {}) {
        T* window = T::Instance();
        if (!window)
            return;
        Util::SetTextFormat(window->txtTitle, titleStr, std::move(objs));
        // Shown again: the timer restarts so the newest message gets its full time.
        window->curTime = 0.0f;
        WindowMgr::Instance().OpenWindow<T>();
    }

    void InitCtrl() override {
        txtTitle = ui::Control<engine::Text>(this->GetNode(), "Root/imgBG/txtTitle");
        ui::OnClick(this->GetNode(), "Root/btnClose", [this] {
            if (!closing)
                curTime = closeTime;
        });
    }
    void OnPreOpen() override {
        curTime = 0.0f;
        closing = false;
    }
    void OnUpdate() override {
        if (closing)
            return;
        curTime += engine::Time::UnscaledDeltaTime();
        if (curTime < closeTime)
            return;
        closing = true;
        engine::Tweens::DelayedCall(CLOSE_DELAY,
                                    [this] {
                                        if (closing && this->hasOpen)
                                            this->CloseWindow();
                                        closing = false;
                                    })
            .SetLink(this->GetNode())
            .SetRealTime();
    }
};
