/*
 * Keeps a rewarded-ad button in step with its placement. ReadFields sets the placement and layout
 * values, OnEnable finds the child nodes, draws and subscribes, and the messages lead back to
 * Refresh. Refresh picks one of three looks (countdown, caption without badge, caption with badge)
 * and ends with the free-ad count.
 */
#include "ui/RewardPlusBtnProxy.h"

#include "config/RefLanguage.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/NoAdsMgr.h"
#include "ui/UiUtil.h"

#include <string>

// An unknown placement name is reported through Fail and leaves adType as it was; the other two
// fields are still read, and the result of Finish is returned.
std::string RewardPlusBtnProxy::ReadFields(const nlohmann::json& fields) {
    engine::FieldReader f(fields);
    std::string name;
    if (f.Read("adType", name)) {
        bool found = false;
        // The search covers the values from 0 up to FreeUpgradeMachine, so a placement added after
        // that one is found only if this bound moves too.
        for (int i = 0; i <= static_cast<int>(AdType::FreeUpgradeMachine); ++i)
            if (name == EnumName(static_cast<AdType>(i))) {
                adType = static_cast<AdType>(i);
                found = true;
            }
        if (!found)
            f.Fail("adType", "is not an ad placement");
    }
    f.Read("rewardX", rewardX);
    f.Read("resetY", ResetY);
    return f.Finish();
}

// Runs once, because originPos must be the caption's place in the layout. Refresh may move the
// caption later, and binding again on another enable would take the moved place for the original.
void RewardPlusBtnProxy::Bind() {
    if (m_bound)
        return;
    m_bound = true;
    engine::Node* node = GetNode();
    imgAD = node->Find("Image");
    // The badge sits either beside the caption or beneath it, depending on the button's layout.
    if (!imgAD)
        imgAD = node->Find("Text/Image");
    if (engine::Node* text = node->Find("Text"))
        txtDes = text->GetComponent<engine::Text>();
    if (engine::Node* time = node->Find("txtTime"))
        txtTime = time->GetComponent<engine::Text>();
    if (engine::Node* plus = node->Find("txtPlus"))
        txtPlus = plus->GetComponent<engine::Text>();
    if (!imgAD && !txtDes)
        engine::Log::Error(std::string("RewardPlusBtnProxy  is null : ") + EnumName(adType));
    if (txtDes)
        if (auto* rect = txtDes->GetNode()->GetComponent<engine::RectTransform>())
            originPos = rect->AnchoredPosition();
}

void RewardPlusBtnProxy::OnEnable() {
    Bind();
    // The time is passed in here so that a used-up placement shows its countdown at once instead
    // of waiting for the next second's message.
    Refresh(TimeMgr::Instance().GetNextDayIntervalDes());
    m_subscriptions.Add<&RewardPlusBtnProxy::OnCountChange>(SendType::RewardPlusCountChange, this);
    m_subscriptions.Add<&RewardPlusBtnProxy::OnSecond>(SendType::RefreshSecondTime, this);
    m_subscriptions.Add<&RewardPlusBtnProxy::OnCountChange>(SendType::LangChange, this);
}

void RewardPlusBtnProxy::OnDisable() {
    m_subscriptions.Clear();
}

void RewardPlusBtnProxy::OnCountChange(MsgArgs) {
    // Empty text redraws the state but leaves the countdown label as it is; OnSecond writes the
    // next time.
    Refresh({});
}

void RewardPlusBtnProxy::OnSecond(MsgArgs) {
    // Only a used-up placement shows the countdown; the others have nothing to redraw each second.
    if (txtTime && NoAdsMgr::Instance().IsMaxRewardPlusCount(adType))
        Refresh(TimeMgr::Instance().GetNextDayIntervalDes());
}

void RewardPlusBtnProxy::Refresh(const std::string& text) {
    // While skipping, the button is left wholly alone, the free-ad count included, since
    // RefreshPlus is called at the end of this method.
    if (firstSkip)
        return;
    const NoAdsMgr& noAds = NoAdsMgr::Instance();
    engine::Node* desNode = txtDes ? txtDes->GetNode() : nullptr;
    auto* desRect = desNode ? desNode->GetComponent<engine::RectTransform>() : nullptr;
    // Tested first, so a used-up count wins over removed ads. A button without a txtTime has
    // nowhere to show the countdown and takes one of the other two looks.
    if (txtTime && noAds.IsMaxRewardPlusCount(adType)) {
        ui::SetActive(imgAD, false);
        ui::SetActive(txtTime->GetNode(), true);
        if (!text.empty())
            ui::SetPlainText(txtTime, text);
        ui::SetActive(desNode, false);
    } else if (noAds.IsRemoveAllAD()) {
        ui::SetActive(imgAD, false);
        if (txtTime)
            ui::SetActive(txtTime->GetNode(), false);
        ui::SetActive(desNode, true);
        // The caption shifts when the badge is gone. With an origin of (30, -8) and rewardX 0 it
        // goes to (0, -8), or to (0, 0) when ResetY is set.
        if (desRect)
            desRect->SetAnchoredPosition({rewardX, ResetY ? 0.0f : originPos.y});
    } else {
        if (txtTime)
            ui::SetActive(txtTime->GetNode(), false);
        ui::SetActive(imgAD, true);
        ui::SetActive(desNode, true);
        // Puts the caption back in case the look without a badge had moved it.
        if (desRect)
            desRect->SetAnchoredPosition(originPos);
    }
    RefreshPlus();
}

void RewardPlusBtnProxy::RefreshPlus() {
    if (!txtPlus)
        return;
    const NoAdsMgr& noAds = NoAdsMgr::Instance();
    const int max = noAds.GetMaxLimitCount(adType);
    const int used = noAds.GetRewardPlusCount(adType);
    // A placement without a daily cap has no count to show.
    ui::SetActive(txtPlus->GetNode(), max > 0);
    if (max <= 0)
        return;
    // The count shown is what is left, not what is used: a cap of 5 with 2 used reads "3/5" after
    // the translated caption.
    ui::SetPlainText(txtPlus,
                     FormatComposite("{0} {1}/{2}", {RefLanguage::GetValue("Free Ads:"), max - used, max}));
}
