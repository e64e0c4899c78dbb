#pragma once
// The guide group: every two minutes one relevant guide that has cooled down (never the one offered
// last) is offered, while fewer than two are on screen and some guide may still be offered. When
// every guide has been opened, those opened fewer than twice are offered again.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "meta/TipGroup.h"

class TipGuideInfo;

class TipGuide : public TipGroup {
public:
    static constexpr float RANDOM_TIME = 120.0f;

    TipGuide() = default;

    void InitMsg() override;
    void ClearMsg() override;
    // One guide per guide row, Farm rows left out.
    void InitDic() override;
    void m_Update() override;

    // Some guide may still be offered.
    bool IsCanShow() const;
    void OnTryResetTipGuide(MsgArgs args);
    TipGuideInfo* Guide(size_t i) const;

    float curRandomTime = 0.0f;
    float randomTime = RANDOM_TIME;
    TipGuideInfo* lastGuideInfo = nullptr;

private:
    Subscriptions m_subscriptions;
};
