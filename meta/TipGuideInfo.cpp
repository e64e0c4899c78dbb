/*
 * Holds the state of one guide: its cool-down, its saved opening count and its saved right to be
 * shown. The group ticks m_Update until canUse is set, then filters by CheckCanUse and IsShowTip
 * before calling Use. Click hides the guide and may ask the group for a reset, which comes back
 * through Reset. Use and Recycle move the group's on-screen count up and down.
 */
#include "meta/TipGuideInfo.h"

#include "config/CompositeFormat.h"
#include "config/RefTipGuide.h"
#include "core/Send.h"
#include "core/WindowPort.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "meta/TipGuide.h"
#include "save/LocalSave.h"
#include "save/StoredValue.h"

#include <cmath>

TipGuideInfo::TipGuideInfo(TipGuide& group, const RefTipGuide& row)
    : TipInfo(TipType::Guide), tipGuide(&group), refTipGuide(&row) {
    canUse = false;
    curTime = CoolDown();
    m_showCount = LocalSave::GetInt(ShowCountKey(), 0);
    if (m_showCount > StoredValue::MAX_COUNT)
        m_showCount = StoredValue::Clamp(ShowCountKey(), m_showCount, 0, StoredValue::MAX_COUNT);
    // A negative count is replaced in memory only; the stored value stays until the next
    // ShowCount(int).
    if (m_showCount < 0) {
        engine::Log::Error(FormatComposite("TipGuideInfo: stored show count {0} of guide {1} read as 0",
                                           {FormatArg(m_showCount), FormatArg(row.Index)}));
        m_showCount = 0;
    }
    m_isShow = LocalSave::GetBool(IsShowKey(), true);
}

std::string TipGuideInfo::ShowCountKey() const {
    return GetSaveKey(TIP_GUIDE_KEY, refTipGuide->Index);
}

std::string TipGuideInfo::IsShowKey() const {
    return GetSaveKey(SHOW_TIP_GUIDE_KEY, refTipGuide->Index);
}

float TipGuideInfo::CoolDown() const {
    const float time = refTipGuide->Time;
    // The finite test comes first because NaN compares false with 0 and would otherwise pass as a
    // duration, and an infinite one would never run out.
    if (!std::isfinite(time) || time < 0.0f) {
        engine::Log::Error(
            FormatComposite("TipGuideInfo: cool-down of guide {0} is not a duration, none used",
                            {FormatArg(refTipGuide->Index)}));
        return 0.0f;
    }
    return time;
}

void TipGuideInfo::ShowCount(int value) {
    m_showCount = value;
    LocalSave::SetInt(ShowCountKey(), m_showCount);
}

void TipGuideInfo::IsShow(bool value) {
    m_isShow = value;
    LocalSave::SetBool(IsShowKey(), m_isShow);
}

TipGuideType TipGuideInfo::GuideType() const {
    return refTipGuide->TipGuideType;
}

void TipGuideInfo::Use() {
    canUse = false;
    tipGuide->ChangeShowCount(1);
    Send::SendMsg(SendType::ShowTip, {static_cast<TipInfo*>(this)});
}

void TipGuideInfo::Recycle() {
    curTime = CoolDown();
    // Balances the +1 from Use. One call per offer keeps curShowCount right, and that count
    // decides whether the group goes on offering.
    tipGuide->ChangeShowCount(-1);
}

void TipGuideInfo::m_Update() {
    // A cool-down already at zero (a guide without one) still ends here, so the guide is not stuck.
    if (!m_isShow || canUse)
        return;
    curTime -= engine::Time::DeltaTime();
    if (curTime <= 0.0f) {
        canUse = true;
        curTime = 0.0f;
    }
}

void TipGuideInfo::Click() {
    // Hidden before the message goes out, because the group resets nothing while IsCanShow finds a
    // showable guide. With three guides, the first two first-time clicks change nothing; the third
    // leaves none showable, and all three, at count 1, are reset.
    IsShow(false);
    ShowCount(m_showCount + 1);
    if (m_showCount == 1)
        Send::SendMsg(SendType::TryResetTipGuide);
}

std::string TipGuideInfo::GetIconStr(bool isBtnIcon, int /*factoryID*/) const {
    return isBtnIcon ? std::string("tip!03") : refTipGuide->IconStr;
}

void TipGuideInfo::Reset() {
    // Usable at once, with no new cool-down.
    canUse = true;
    IsShow(true);
}

bool TipGuideInfo::CheckCanUse() const {
    switch (GuideType()) {
    case TipGuideType::Upgrade: {
        const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
        // With no current factory there is nothing to upgrade, so the hint stays back.
        return factory != nullptr && factory->GetCanUpgradeCount() > 0;
    }
    case TipGuideType::Research:
        return UpgradeMgr::Instance().GetCanUpgradeCount() > 0;
    case TipGuideType::Farm:
        return false;
    default:
        return true;
    }
}

std::string_view TipGuideInfo::GetBtnText() const {
    // Derived from the target, so the label and what OpenTargetWindow does cannot disagree.
    return GetTargetWindow().empty() ? "OK" : "GO";
}

std::string_view TipGuideInfo::GetTargetWindow() const {
    switch (GuideType()) {
    case TipGuideType::Research:
        return "UpgradeWindow";
    case TipGuideType::Spin:
        return "SpinWindow";
    case TipGuideType::Shop:
        return "ShopWindow";
    default:
        return {};
    }
}

void TipGuideInfo::OpenTargetWindow() const {
    const std::string_view target = GetTargetWindow();
    if (!target.empty())
        WindowPort::Current().OpenWindow(target);
}
