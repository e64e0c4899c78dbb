/*
 * Shows a message that closes by itself. ShowTip sets the text and opens the window, OnUpdate
 * counts curTime up to closeTime, and a delayed call then closes it after CLOSE_DELAY. The closing
 * flag marks that last wait, so the call is scheduled once.
 */
#include "ui/OstrelMsgTipWindow.h"

#include "core/Util.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "ui/UiUtil.h"

void OstrelMsgTipWindow::ShowTip(const std::string& titleStr, std::vector<FormatArg> objs) {
    OstrelMsgTipWindow* window = Instance();
    if (!window)
        return;
    Util::SetTextFormat(window->txtTitle, titleStr, std::move(objs));
    // Shown again: the timer restarts so the newest message gets its full time.
    window->curTime = 0.0f;
    WindowMgr::Instance().OpenWindow<OstrelMsgTipWindow>();
}

void OstrelMsgTipWindow::InitCtrl() {
    txtTitle = ui::Control<engine::Text>(GetNode(), "Root/imgBG/txtTitle");
    ui::OnClick(GetNode(), "Root/btnClose", [this] {
        // A tap only moves the timer to its end; the next OnUpdate then closes the window the same
        // way as a timeout.
        if (!closing)
            curTime = closeTime;
    });
}

void OstrelMsgTipWindow::OnPreOpen() {
    curTime = 0.0f;
    closing = false;
}

void OstrelMsgTipWindow::OnUpdate() {
    if (closing)
        return;
    // Unscaled time keeps the countdown running while game time is slowed or stopped.
    curTime += engine::Time::UnscaledDeltaTime();
    if (curTime < closeTime)
        return;
    closing = true;
    engine::Tweens::DelayedCall(CLOSE_DELAY,
                                [this] {
                                    // If OnPreOpen has reset closing during the delay, the window
                                    // was opened anew and this older call leaves it open.
                                    if (closing && hasOpen)
                                        CloseWindow();
                                    closing = false;
                                })
        .SetLink(GetNode())
        .SetRealTime();
}
