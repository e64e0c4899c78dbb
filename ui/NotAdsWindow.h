#pragma once
// The ad-free offer: seven days without ads, or no ads for good. A buy button opens the purchase
// wait window and asks the store; the grant's RemoveAd closes this window.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "ui/BaseWindowWrapper.h"

#include <string>

namespace engine {
class Text;
}
struct IAPData;

class NotAdsWindow : public BaseWindowWrapper<NotAdsWindow> {
public:
    const IAPData* limitIAP = nullptr;
    const IAPData* plusIAP = nullptr;
    engine::Text* txtLimitCost = nullptr;
    engine::Text* txtPlusCost = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnRemoveAd(MsgArgs) { CloseWindow(); }
    void Buy(const IAPData* product);

private:
    Subscriptions m_subscriptions;
};
