/*
 * Keeps one row per mission slot and plays the change of a completed mission. A completion message
 * slides its row out, and when the slide ends RefreshList binds the slots again, which lets that
 * row slide in with its new content. While inAnim is set, refreshes and the back action are
 * ignored, so the outgoing row is not rewritten in view.
 */
#include "ui/MissionWindow.h"

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/MissionInfo.h"
#include "meta/MissionMgr.h"
#include "ui/MetaUi.h"
#include "ui/RowTemplate.h"
#include "ui/UiUtil.h"

#include <algorithm>

using engine::Node;

// --- a row ---

MissionView::MissionView(Node* node) : go(node) {
    bg = ui::Child(node, "BG");
    txtDesc = ui::Control<engine::Text>(node, "BG/Text");
    fill = ui::Control<engine::Image>(node, "BG/fillBg/fill");
    btnCollect = ui::Child(node, "BG/btnCollect");
    txtCount = ui::Control<engine::Text>(node, "BG/btnCollect/txtCount");
    unactive = ui::Child(node, "BG/btnCollect/btnCollectUnactive");
    ui::OnClick(node, "BG/btnCollect", [this] { OnCollectClick(); });
}

void MissionView::SetData(MissionInfo* mission) {
    info = mission;
    if (bg) {
        // A running slide has to stop first, or it would go on moving the row after its position
        // is set here.
        tweener.Kill();
        // The flag is left by SlideOut and used once: the row that went out at +750 comes back
        // from -750, while the other rows are simply put at zero.
        if (slideIn) {
            slideIn = false;
            bg->SetLocalPosition(glm::vec3(-offsetBgX, 0.0f, 0.0f));
            tweener = engine::Tweens::LocalMoveX(bg, 0.0f, SLIDE_TIME);
        } else {
            bg->SetLocalPosition(glm::vec3(0.0f));
        }
    }
    Refresh();
    ui::SetActive(go, info && info->MissionType() != MissionType::Null);
}

void MissionView::Refresh() {
    if (!info)
        return;
    Util::SetTextFormat(txtDesc, info->GetDesc(), {ToolMgr::ACNum(info->TargetValue(), false, 3)});
    ui::SetPlainText(txtCount, std::to_string(info->Reward()));
    if (fill) {
        // The fill is clamped, so 30 of 120 gives 0.25 and 150 of 120 gives 1. A target of zero
        // shows an empty bar instead of dividing by it.
        const double target = info->TargetValue();
        fill->SetFillAmount(target > 0.0 ? static_cast<float>(std::clamp(info->CurValue() / target, 0.0, 1.0))
                                         : 0.0f);
    }
    ui::SetActive(unactive, !info->CanComplete());
}

void MissionView::Clear() {
    ui::SetActive(go, false);
}

void MissionView::OnCollectClick() {
    // Clicks during a slide are ignored, so one mission cannot be collected twice while its row is
    // leaving.
    if (!info || IsSliding())
        return;
    if (!info->CanComplete())
        return;
    ui::PlaySound("collect");
    ui::FlyCoinFrom(btnCollect, CurrencyType::Diamond, info->Reward());
    info->CompleteMission();
}

void MissionView::SlideOut(std::function<void()> done) {
    tweener.Kill();
    slideIn = true;
    // Without a background there is nothing to slide, but the callback must still run, because the
    // window waits for it to unfreeze the list.
    if (!bg) {
        if (done)
            done();
        return;
    }
    tweener = engine::Tweens::LocalMoveX(bg, offsetBgX, SLIDE_TIME).OnComplete(std::move(done));
}

// --- the window ---

void MissionWindow::InitCtrl() {
    Node* root = GetNode();
    viewPrefab = ui::Child(root, ROW_PATH);
    ui::SetActive(viewPrefab, false);
    ui::OnClick(root, "Root/BG/btnClose", [this] { OnBack(); });
}

void MissionWindow::OnPreOpen() {
    RefreshList();
}

void MissionWindow::InitMsg() {
    m_subscriptions.Add<&MissionWindow::OnMissionValueChange>(SendType::MissionValueChange, this);
    m_subscriptions.Add<&MissionWindow::OnMissionComplete>(SendType::MissionComplete, this);
}

void MissionWindow::ClearMsg() {
    m_subscriptions.Clear();
    // A slide cut short by closing must not keep the list frozen for the next opening.
    if (inAnim) {
        inAnim = false;
        for (const auto& view : viewList)
            view->tweener.Kill();
    }
}

void MissionWindow::OnBack() {
    if (inAnim)
        return;
    CloseWindow();
}

void MissionWindow::RefreshList() {
    if (inAnim)
        return;
    const auto& slots = MissionMgr::Instance().CurMissionList();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (i >= viewList.size()) {
            Node* parent = viewPrefab ? viewPrefab->Parent() : nullptr;
            Node* row = parent
                            ? ui::CopyTemplateRow(TEMPLATE, ROW_PATH, parent, "mission_" + std::to_string(i))
                            : nullptr;
            if (!row)
                break;
            // Rows are held by pointer because each one's click handler captures its address,
            // which must not change when the vector grows.
            viewList.push_back(std::make_unique<MissionView>(row));
        }
        viewList[i]->SetData(slots[i].get());
    }
    // Surplus rows are hidden and kept for reuse.
    for (size_t i = slots.size(); i < viewList.size(); ++i)
        viewList[i]->Clear();
}

void MissionWindow::OnMissionComplete(MsgArgs args) {
    int index = -1;
    try {
        index = MsgArg<int32_t>(args, 0);
    } catch (const MsgArgError& error) {
        engine::Log::Error(std::string("MissionWindow.MissionComplete: ") + error.what());
        return;
    }
    if (index < 0 || static_cast<size_t>(index) >= viewList.size())
        return;
    // Set before the slide starts, because SlideOut may call back immediately; set afterwards, it
    // would stay true and freeze the list.
    inAnim = true;
    viewList[static_cast<size_t>(index)]->SlideOut([this] {
        inAnim = false;
        RefreshList();
    });
}
