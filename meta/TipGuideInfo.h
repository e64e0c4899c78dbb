#pragma once
// A guide tip: a hint about one feature. It cools down, is offered, and once its window was opened
// it stays away until every guide has been opened; after a second opening it never comes back.
// How often it was opened and whether it may still be offered survive restarts.

#include "config/RefEnums.h"
#include "meta/TipInfo.h"

#include <string_view>

class RefTipGuide;
class TipGuide;

class TipGuideInfo : public TipInfo {
public:
    static constexpr const char* TIP_GUIDE_KEY = "TIP_GUIDE_KEY";
    static constexpr const char* SHOW_TIP_GUIDE_KEY = "SHOW_TIP_GUIDE_KEY";
    static constexpr int MAX_RESET_COUNT = 2;

    // Loads both stored values; starts cooling down.
    TipGuideInfo(TipGuide& group, const RefTipGuide& row);

    int ShowCount() const { return m_showCount; }
    void ShowCount(int value);
    bool IsShow() const { return m_isShow; }
    void IsShow(bool value);

    void Use() override;
    void Recycle() override;
    void m_Update() override;
    void Click() override;
    std::string GetIconStr(bool isBtnIcon, int factoryID) const override;
    bool IsCanReset() const override { return m_showCount < MAX_RESET_COUNT; }
    void Reset() override;
    bool IsShowTip() const override { return m_isShow; }

    TipGuideType GuideType() const;
    // Whether the hint is relevant now: something to upgrade, something to research; never Farm.
    bool CheckCanUse() const;
    // The guide window's OK button: "GO" where it leads to a window, else "OK".
    std::string_view GetBtnText() const;
    // The window OK leads to: "UpgradeWindow", "SpinWindow", "ShopWindow", or empty.
    std::string_view GetTargetWindow() const;
    // The guide window's OK: opens the window the hint leads to, if any.
    void OpenTargetWindow() const;

    std::string ShowCountKey() const;
    std::string IsShowKey() const;
    // The row's cool-down; a negative or non-numeric one counts as none.
    float CoolDown() const;

    TipGuide* tipGuide;
    const RefTipGuide* refTipGuide;
    float curTime = 0.0f;

private:
    int m_showCount = 0;
    bool m_isShow = true;
};
