/*
 * Lays the prizes out on the wheel, runs a spin and pays what was drawn. RefreshList gives each
 * view a segment and an angle; OnSpinClick asks SpinMgr for a drawn segment, StartSpin finds its
 * angle among the views and turns the wheel, and OnSpinEnd pays. m_spinning is true from the start
 * of the turn to its end and blocks both another spin and leaving through OnBack. RefreshList has
 * to run before StartSpin, which matches against the segments stored in the views.
 */
#include "ui/SpinWindow.h"

#include "config/RefSpin.h"
#include "core/ToolMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/SpinInfo.h"
#include "meta/SpinMgr.h"
#include "ui/MetaUi.h"
#include "ui/UiUtil.h"

#include <cmath>

using engine::Node;

SpinView::SpinView(Node* node) : ItemGO(node) {
    imgIcon = ui::Control<engine::Image>(node, "Image");
    txtCount = ui::Control<engine::Text>(node, "Text");
}

void SpinView::SetData(SpinInfo* info, float viewAngle) {
    spinInfo = info;
    // Kept because StartSpin works out the stopping point from it.
    angle = viewAngle;
    ItemGO->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, viewAngle));
    const double value = info->GetRewardValue();
    if (info->refSpin->RewardType == RewardType::Diamond) {
        if (imgIcon)
            imgIcon->SetSprite("UI", "diamond_26");
        // Diamonds are shown as a whole number, rounded the same way as the icon count in
        // OnSpinEnd: 4.6 shows as 5.
        ui::SetPlainText(txtCount, std::to_string(static_cast<long long>(std::llround(value))));
    } else {
        if (imgIcon)
            imgIcon->SetSprite("UI", "coin_02a");
        ui::SetPlainText(txtCount, ToolMgr::ACNum(value));
    }
    ui::SetActive(ItemGO, true);
}

void SpinView::Clear() {
    spinInfo = nullptr;
    ui::SetActive(ItemGO, false);
}

void SpinWindow::InitCtrl() {
    Node* root = GetNode();
    spinParent = ui::Child(root, "Root/BG/spinBg");
    viewList.clear();
    // Each child of the wheel node is taken as a segment, so the order of the children decides
    // which prize each one shows.
    if (spinParent)
        for (size_t i = 0; i < spinParent->ChildCount(); ++i)
            viewList.push_back(std::make_unique<SpinView>(spinParent->Child(i)));
    ui::OnClick(root, "Root/BG/btnHire", [this] { OnSpinClick(); });
    ui::OnClick(root, "Root/BG/btnClose", [this] { OnBack(); });
}

void SpinWindow::OnPreOpen() {
    RefreshList();
}

void SpinWindow::OnBack() {
    // The prize of a turning wheel is paid when it stops; the window stays until then.
    if (m_spinning)
        return;
    CloseWindow();
}

void SpinWindow::RefreshList() {
    const auto& segments = SpinMgr::Instance().infoList;
    const size_t n = segments.size();
    for (size_t i = 0; i < viewList.size(); ++i) {
        // The division is reached only when i < n, so n is not zero there. With eight segments the
        // step is -45 degrees, and view 2 sits at -90.
        if (i < n)
            viewList[i]->SetData(segments[i].get(),
                                 static_cast<float>(i) * (-360.0f / static_cast<float>(n)));
        else
            viewList[i]->Clear();
    }
}

void SpinWindow::OnSpinClick() {
    if (m_spinning)
        return;
    SpinMgr::Instance().TrySpin([](SpinInfo* info) {
        // Read when the answer arrives and not captured at the tap, because the window may be gone
        // by then.
        SpinWindow* window = instance_;
        if (!info)
            return;
        // A second ad watched while the wheel turns (or after the window went) is paid at once.
        if (!window || window->m_spinning || !window->GetNode()->ActiveInHierarchy()) {
            info->GetReward();
            return;
        }
        window->StartSpin(info);
    });
}

void SpinWindow::StartSpin(SpinInfo* info) {
    if (!info || !spinParent)
        return;
    // Stays 0, the angle of the first segment, if no view carries the drawn Index.
    float target = 0.0f;
    for (const auto& view : viewList)
        if (view->spinInfo && view->spinInfo->refSpin->Index == info->refSpin->Index) {
            target = view->angle;
            break;
        }
    m_spinning = true;
    const float currentZ = spinParent->LocalEulerAngles().z;
    tweener.Kill();
    // The end angle comes to 1080 minus target wherever the wheel stands now. For a target of -90
    // it is 1170, three full turns plus 90, which cancels the segment's own tilt. FastBeyond360
    // keeps the full turns, which a shortest-path rotation would drop.
    tweener = engine::Tweens::LocalRotate(spinParent, glm::vec3(0.0f, 0.0f, EndAngle(currentZ, target)),
                                          SPIN_TIME, engine::RotateMode::FastBeyond360)
                  .OnComplete([this, info] { OnSpinEnd(info); });
}

void SpinWindow::OnSpinEnd(SpinInfo* info) {
    m_spinning = false;
    info->GetReward();
    ui::PlaySound("collect");
    // Diamonds fly one icon for each diamond won; cash flies 20 icons whatever the amount.
    if (info->refSpin->RewardType == RewardType::Diamond)
        ui::FlyCoinFrom(GetNode(), CurrencyType::Diamond,
                        static_cast<int>(std::llround(info->GetRewardValue())));
    else
        ui::FlyCoinFrom(GetNode(), CurrencyType::Cash, 20);
}
