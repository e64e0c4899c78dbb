/*
 * Waits for the store's answer, which arrives as a message, and passes the outcome to the caller's
 * callback when the player presses the button. Opening resets the state and starts a timer that
 * reveals the button if no answer comes. An answer stops the timer, replaces the texts and shows
 * the button, and isSuccess keeps the result until the click.
 */
#include "ui/IAPWaitWindow.h"

#include "core/Util.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "ui/UiUtil.h"

void IAPWaitWindow::ShowWindow(std::function<void(bool)> callback) {
    IAPWaitWindow* window = Instance();
    if (!window)
        return;
    // Replaces a callback left from an earlier showing, which is then never called.
    window->successCallBack = std::move(callback);
    WindowMgr::Instance().OpenWindow<IAPWaitWindow>();
}

void IAPWaitWindow::InitCtrl() {
    engine::Node* root = GetNode();
    txtDesc = ui::Control<engine::Text>(root, "BG/txtDesc");
    txtBtn = ui::Control<engine::Text>(root, "BG/btnClose/Text");
    btnClose = ui::Child(root, "BG/btnClose");
    ui::OnClick(root, "BG/btnClose", [this] { OnCloseClick(); });
}

void IAPWaitWindow::OnPreOpen() {
    // Stays false until a success arrives, so leaving by the timed "Close" button reports false.
    isSuccess = false;
    m_answered = false;
    Util::SetText(txtDesc, "Please wait...");
    ui::SetActive(btnClose, false);
}

void IAPWaitWindow::OnOpen() {
    coDelay.Kill();
    // The store may have answered while the window was still opening.
    if (m_answered)
        return;
    // The timer changes only the button. The description still says "Please wait...", and a later
    // answer can replace both texts while the window is subscribed.
    coDelay = engine::Tweens::DelayedCall(NO_ANSWER_TIME,
                                          [this] {
                                              Util::SetText(txtBtn, "Close");
                                              ui::SetActive(btnClose, true);
                                          })
                  .SetLink(GetNode())
                  .SetRealTime();
}

void IAPWaitWindow::OnClose() {
    coDelay.Kill();
    BaseWindow::OnClose();
}

// Registered before the window opens (the framework's order), so an answer that arrives in the
// same call as the purchase is not missed.
void IAPWaitWindow::InitMsg() {
    m_subscriptions.Add<&IAPWaitWindow::OnPurchaseSuccess>(SendType::PurchaseSuccess, this);
    m_subscriptions.Add<&IAPWaitWindow::OnPurchaseFail>(SendType::PurchaseFail, this);
    m_subscriptions.Add<&IAPWaitWindow::OnPurchasePending>(SendType::PurchasePending, this);
    m_subscriptions.Add<&IAPWaitWindow::OnPurchaseRestoreResult>(SendType::PurchaseRestoreResult, this);
}

void IAPWaitWindow::ClearMsg() {
    m_subscriptions.Clear();
}

// Counts as an answer but leaves isSuccess alone, so confirming a pending purchase reports false
// unless a success message came first.
void IAPWaitWindow::OnPurchasePending(MsgArgs) {
    coDelay.Kill();
    m_answered = true;
    Util::SetText(txtDesc,
                  "Transaction submitted and waiting for processing, rewards will be received in a few "
                  "minutes after payment.");
    Util::SetText(txtBtn, "Confirm");
    ui::SetActive(btnClose, true);
}

void IAPWaitWindow::OnPurchaseRestoreResult(MsgArgs args) {
    // Missing arguments, or a first argument that is not a bool, count as a failed restore.
    bool ok = false;
    if (!args.empty())
        if (const auto* value = std::get_if<bool>(&args[0].Raw()))
            ok = *value;
    Answer(ok, ok ? "Restore purchase successful" : "Restore purchase failed");
}

void IAPWaitWindow::Answer(bool success, const std::string& text) {
    // Without this the timer could fire after the answer and turn "Confirm" back into "Close".
    coDelay.Kill();
    m_answered = true;
    isSuccess = success;
    Util::SetText(txtDesc, text);
    Util::SetText(txtBtn, "Confirm");
    ui::SetActive(btnClose, true);
}

void IAPWaitWindow::OnCloseClick() {
    // The callback is taken out of the field before it runs, so a second tap finds nothing to call
    // and a callback stored during the call is not wiped.
    auto callback = std::move(successCallBack);
    successCallBack = nullptr;
    if (callback)
        callback(isSuccess);
    CloseWindow();
}
