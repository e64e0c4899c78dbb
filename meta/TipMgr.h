#pragma once
// The tips of the main screen's tip column: the gift group and the guide group, advanced every
// frame of play. Each new tip is announced with ShowTip [TipInfo*]; closing its window recycles it.

#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"
#include "meta/TipGift.h"
#include "meta/TipGuide.h"

class TipMgr : public Singleton<TipMgr> {
public:
    // Tests build their own managers to read a save back as a fresh start would.
    TipMgr() = default;
    ~TipMgr() override;

    void Init();
    void Clear();
    // Per frame while play runs: gifts, then guides.
    void Update();

    void OnFloorUpgrade(MsgArgs) {}
    void OnResearchRefresh(MsgArgs) {}

    TipGift tipGift;
    TipGuide tipGuide;

private:
    Subscriptions m_subscriptions;
};
