/*
 * Lists the CEOs as rows copied from one template and handles hiring and levelling them.
 * RefreshList is the centre: it matches rows to CEOMgr's list by index, adds rows that are
 * lacking, hides surplus ones and redraws the hire panel. It runs on opening and again on the
 * upgrade, diamond and language messages, so the click handlers change the economy and leave the
 * drawing to those messages. SkillText also serves the level-up window, so both word an effect
 * alike.
 */
#include "ui/CEOWindow.h"

#include "config/CompositeFormat.h"
#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "config/RefLanguage.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CEOUpgradeWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/RowTemplate.h"
#include "ui/UiUtil.h"

#include <cstdio>

using engine::Node;

namespace {
// Rows show the level-up button for levels 1 to 4; at 5 it disappears.
constexpr int MAX_LV = 5;
}

// --- a row ---

CEOView::CEOView(Node* node) : go(node) {
    imgIcon = ui::Control<engine::Image>(node, "BG/icon");
    txtLv = ui::Control<engine::Text>(node, "BG/Text");
    txtTitle = ui::Control<engine::Text>(node, "BG/Text (1)");
    txtDesc = ui::Control<engine::Text>(node, "BG/Text (2)");
    txtCost = ui::Control<engine::Text>(node, "BG/btnCollect/txtCount");
    btnUpgrade = ui::Child(node, "BG/btnCollect");
    imgLock = ui::Child(node, "unactive");
    // The click handlers capture `this`, so a view must stay at one address; viewList holds
    // unique_ptrs, so growing the vector does not move the views.
    ui::OnClick(node, "BG/btnCollect", [this] { OnUpgradeClick(); });
    // The portrait of a hired CEO opens its level-up view: what the next level adds.
    ui::OnClick(node, "BG/icon", [this] {
        if (ceoInfo && ceoInfo->Lv() > 0)
            CEOUpgradeWindow::OpenWindow(ceoInfo);
    });
}

void CEOView::SetData(CEOInfo* info) {
    ceoInfo = info;
    if (info && imgIcon)
        Util::SetSprite(imgIcon, info->GetCEOIcon(), "UI", false);
    ui::SetActive(go, true);
    Refresh();
}

std::string CEOView::SkillText(const CEOInfo& info, int lv) {
    std::string lines;
    for (const RefCEOSkill* skill : info.skillList) {
        if (!skill)
            continue;
        // The effect grows linearly with the level. It is a fraction shown as a percentage, except
        // AwayTime, which is shown as it is: an Add of 0.1 at level 2 gives 0.2 and reads +20,
        // while an AwayTime Add of 1 at level 2 reads +2.
        float x = skill->Add * static_cast<float>(lv);
        if (skill->CEOSkillType != CEOSkillType::AwayTime)
            x *= 100.0f;
        x += 0.0f; // an unhired CEO's negative skill reads +0, not -0
        // Seven significant digits, as a single-precision number is shown: -0.03 x 5 x 100 reads
        // -15, not the -14.999999 the float holds.
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(x));
        // Negative digits bring their own minus, so a plus is added only from zero up.
        const std::string value = (x >= 0.0f ? "+" : "") + std::string(digits);
        if (!lines.empty())
            lines += "\n";
        lines += RefLanguage::GetValueParam(skill->Desc, {value});
    }
    return lines;
}

void CEOView::Refresh() {
    if (!ceoInfo || !ceoInfo->refCEO)
        return;
    const CEOInfo& info = *ceoInfo;
    Util::SetTextFormat(txtLv, "Lv {0}", {info.Lv()});
    Util::SetText(txtTitle, info.refCEO->Name);
    ui::SetPlainText(txtDesc, SkillText(info, info.Lv()));
    ui::SetPlainText(txtCost, ToolMgr::ACNum(info.GetCost(), false, 3));
    ui::SetActive(btnUpgrade, info.Lv() > 0 && info.Lv() < MAX_LV);
    ui::SetActive(imgLock, info.Lv() <= 0);
    ui::SetActive(ui::Child(go, "BG/icon/more"), info.Lv() > 0);
    if (btnUpgrade)
        ui::SetActive(ui::Child(btnUpgrade, "unactive"), !info.CanUpgrade());
}

void CEOView::Clear() {
    ui::SetActive(go, false);
}

void CEOView::OnUpgradeClick() {
    if (!ceoInfo || ceoInfo->Lv() <= 0 || ceoInfo->IsMax())
        return;
    if (!ceoInfo->CanUpgrade()) {
        ui::PlaySound("no_cash");
        MsgTipWindow::ShowTip(CEOWindow::NOT_MUCH_DIAMONDS);
        return;
    }
    ui::PlaySound("upgrade");
    ceoInfo->Upgrade(false);
}

// --- the window ---

void CEOWindow::InitCtrl() {
    Node* root = GetNode();
    hire = ui::Child(root, "Root/BG/hire");
    txtHireCost = ui::Control<engine::Text>(hire, "btnHire/txtCount");
    viewPrefab = ui::Child(root, ROW_PATH);
    // The template row sits in the list itself, beside its copies, so it is hidden; otherwise it
    // would show as an extra row without a CEO.
    ui::SetActive(viewPrefab, false);
    ui::OnClick(root, "Root/BG/btnClose", [this] { OnCloseClick(); });
    if (hire)
        ui::OnClick(hire, "btnHire", [this] { OnHireClick(); });
}

void CEOWindow::OnPreOpen() {
    RefreshList();
}

void CEOWindow::InitMsg() {
    m_subscriptions.Add<&CEOWindow::CEOUpgrade>(SendType::CEOUpgrade, this);
    // The level-up buttons grey out with the diamonds the player has.
    m_subscriptions.Add<&CEOWindow::CEOUpgrade>(SendType::DiamondChange, this);
    // The skill lines are composed here, so they follow a language change by a refresh.
    m_subscriptions.Add<&CEOWindow::CEOUpgrade>(SendType::LangChange, this);
}

void CEOWindow::ClearMsg() {
    m_subscriptions.Clear();
}

void CEOWindow::CEOUpgrade(MsgArgs) {
    RefreshList();
}

void CEOWindow::RefreshList() {
    CEOMgr& ceos = CEOMgr::Instance();
    const size_t count = ceos.infoList.size();
    for (size_t i = 0; i < count; ++i) {
        // Rows are made once and reused: with two rows and three CEOs only CEO_3 is copied. If a
        // copy fails the loop stops, and the next refresh tries again from that index.
        if (i >= viewList.size()) {
            Node* parent = viewPrefab ? viewPrefab->Parent() : nullptr;
            Node* row = parent
                            ? ui::CopyTemplateRow(TEMPLATE, ROW_PATH, parent, "CEO_" + std::to_string(i + 1))
                            : nullptr;
            if (!row)
                break;
            viewList.push_back(std::make_unique<CEOView>(row));
        }
        viewList[i]->SetData(ceos.infoList[i].get());
    }
    for (size_t i = count; i < viewList.size(); ++i)
        viewList[i]->Clear();
    ui::SetActive(hire, ceos.HasCEOLock());
    // The price is one step for each counted hire, so with a count of zero it falls below 1 and
    // reads Free.
    const double price = static_cast<double>(ceos.HireCount() * CEOMgr::HIRE_COST_STEP);
    if (price < 1.0)
        Util::SetText(txtHireCost, "Free");
    else
        ui::SetPlainText(txtHireCost, ToolMgr::ACNum(price, false, 3));
    if (hire)
        ui::SetActive(ui::Child(hire, "btnHire/unactive"), !ceos.CanHire(0));
}

void CEOWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow(Name());
}

void CEOWindow::OnHireClick() {
    CEOMgr& ceos = CEOMgr::Instance();
    if (!ceos.HasCEOLock())
        return;
    if (!ceos.CanHire(0)) {
        ui::PlaySound("no_cash");
        MsgTipWindow::ShowTip(NOT_MUCH_DIAMONDS);
        return;
    }
    ui::PlaySound("upgrade");
    // Nothing is redrawn here; RefreshList runs when one of the messages subscribed in InitMsg
    // arrives.
    ceos.RandomHire(false);
}
