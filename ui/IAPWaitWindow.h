#pragma once
// Shown during and after a purchase: "Please wait..." until the store answers (or a "Close"
// button after five seconds without an answer), then the outcome with "Confirm".

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "engine/tween/TweenHandle.h"
#include "ui/BaseWindowWrapper.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Text;
} // namespace engine

class IAPWaitWindow : public BaseWindowWrapper<IAPWaitWindow> {
public:
    static constexpr float NO_ANSWER_TIME = 5.0f;

    engine::Text* txtDesc = nullptr;
    engine::Text* txtBtn = nullptr;
    engine::Node* btnClose = nullptr;
    bool isSuccess = false;
    std::function<void(bool)> successCallBack;
    engine::TweenHandle coDelay;

    static void ShowWindow(std::function<void(bool)> callback);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnCloseClick();
    // The store answers only once: the button is the way out.
    void OnBack() override {}

    void OnPurchaseSuccess(MsgArgs) { Answer(true, "Purchase successful"); }
    void OnPurchaseFail(MsgArgs) { Answer(false, "Purchase failed"); }
    void OnPurchasePending(MsgArgs);
    void OnPurchaseRestoreResult(MsgArgs args);

private:
    void Answer(bool success, const std::string& text);
    Subscriptions m_subscriptions;
    bool m_answered = false;
};
