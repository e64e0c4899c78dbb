/*
 * Fills the hint window from a TipGuideInfo and leads to the tip's target on OK. SetData has to
 * come before the opening, since Refresh reads the tip it stored.
 */
#include "ui/TipGuideWindow.h"

#include "config/RefTipGuide.h"
#include "core/Util.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void TipGuideWindow::SetData(TipInfo* info) {
    // A null tip or one of another kind gives null here and in tipInfo, so closing recycles
    // nothing.
    tipGuideInfo = dynamic_cast<TipGuideInfo*>(info);
    tipInfo = tipGuideInfo;
    if (!tipGuideInfo)
        engine::Log::Error("tipGuideInfo cant be null");
}

void TipGuideWindow::Refresh() {
    Util::SetText(txtTitle, "TIPS");
    if (!tipGuideInfo || !tipGuideInfo->refTipGuide) {
        engine::Log::Error("TipGuideInfo is null!");
        return;
    }
    Util::SetText(ui::Control<engine::Text>(GetNode(), "Root/BG/txtDesc"), tipGuideInfo->refTipGuide->Desc);
    if (imgIcon)
        Util::SetSprite(imgIcon, tipGuideInfo->GetIconStr(false, 0), "UI");
    Util::SetText(txtBtn, std::string(tipGuideInfo->GetBtnText()));
}

void TipGuideWindow::OnOKClick() {
    if (tipGuideInfo)
        tipGuideInfo->OpenTargetWindow();
    CloseWindow();
}
