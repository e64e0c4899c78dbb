/*
 * Offers guide tips on a timer. Each frame m_Update lets the guides cool down and counts towards
 * the next draw. A draw picks one relevant guide at random and calls its Use. OnTryResetTipGuide
 * brings guides back once none may be shown.
 */
#include "meta/TipGuide.h"

#include "config/RefTipGuide.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "engine/time/Time.h"
#include "meta/TipGuideInfo.h"

void TipGuide::InitMsg() {
    m_subscriptions.Add<&TipGuide::OnTryResetTipGuide>(SendType::TryResetTipGuide, this);
}

void TipGuide::ClearMsg() {
    m_subscriptions.Clear();
}

void TipGuide::InitDic() {
    infoList.clear();
    // Points into the list just cleared, so it must not outlive it.
    lastGuideInfo = nullptr;
    curRandomTime = 0.0f;
    for (const RefTipGuide& row : RefTipGuide::cacheMap)
        if (row.TipGuideType != TipGuideType::Farm)
            infoList.push_back(std::make_unique<TipGuideInfo>(*this, row));
}

TipGuideInfo* TipGuide::Guide(size_t i) const {
    return static_cast<TipGuideInfo*>(infoList[i].get());
}

bool TipGuide::IsCanShow() const {
    for (const auto& tip : infoList)
        if (tip->IsShowTip())
            return true;
    return false;
}

void TipGuide::m_Update() {
    // Returning here also freezes the cool-downs and the draw timer.
    if (curShowCount >= maxShowCount || !IsCanShow())
        return;
    for (const auto& tip : infoList)
        tip->m_Update();
    curRandomTime += engine::Time::DeltaTime();
    if (curRandomTime < randomTime)
        return;
    // Reset before the search, so a draw that finds no candidate costs another full randomTime.
    curRandomTime = 0.0f;
    std::vector<TipGuideInfo*> candidates;
    for (size_t i = 0; i < infoList.size(); ++i) {
        TipGuideInfo* guide = Guide(i);
        if (guide != lastGuideInfo && guide->canUse && guide->CheckCanUse() && guide->IsShowTip())
            candidates.push_back(guide);
    }
    if (candidates.empty())
        return;
    const std::optional<TipGuideInfo*> picked = ToolMgr::RandomObject(candidates);
    if (!picked)
        return;
    lastGuideInfo = *picked;
    lastGuideInfo->Use();
}

void TipGuide::OnTryResetTipGuide(MsgArgs /*args*/) {
    // One guide still showable is enough to put the reset off.
    if (IsCanShow())
        return;
    for (const auto& tip : infoList)
        if (tip->IsCanReset())
            tip->Reset();
}
