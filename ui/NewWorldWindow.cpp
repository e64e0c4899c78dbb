/*
 * Shows one marker per factory of the current world and opens the way to the next world when all
 * are complete. RefreshPoint counts the completed factories and covers the enter button while some
 * are left; OnEnterClick reads that cover as its first gate and then lets FactoryMgr decide.
 */
#include "ui/NewWorldWindow.h"

#include "core/Util.h"
#include "economy/FactoryMgr.h"
#include "engine/assets/TemplateStore.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiUtil.h"

#include <algorithm>

namespace {
constexpr const char* POINT_TEMPLATE = "ui/Prefab/WorldPoint";
constexpr float POINT_SPACING = 76.0f;
} // namespace

NewWorldPoint::NewWorldPoint(engine::Node* node) : ItemGO(node), imgYes(node ? node->Find("yes") : nullptr) {}

void NewWorldPoint::Show(bool complete) {
    ui::SetActive(ItemGO, true);
    ui::SetActive(imgYes, complete);
}

void NewWorldPoint::Clear() {
    ui::SetActive(ItemGO, false);
}

void NewWorldWindow::InitCtrl() {
    engine::Node* root = GetNode();
    txtDesc = ui::Control<engine::Text>(root, "Root/TopBG/Text");
    btnEnter = ui::Child(root, "Root/TopBG/btnEnter");
    imgUnActive = ui::Child(root, "Root/TopBG/btnEnter/unactive");
    pointPrefab = ui::Child(root, "Root/TopBG/point/pointBg");
    ui::SetActive(pointPrefab, false);
    ui::OnClick(root, "Root/TopBG/btnEnter", [this] { OnEnterClick(); });
    ui::OnClick(root, "Root/TopBG/btnClose", [this] { CloseWindow(); });
}

void NewWorldWindow::InitMsg() {
    m_subscriptions.Add<&NewWorldWindow::OnRefreshNewWorld>(SendType::RefreshNewWorld, this);
}

void NewWorldWindow::ClearMsg() {
    m_subscriptions.Clear();
}

void NewWorldWindow::RefreshPoint() {
    const FactoryMgr& factories = FactoryMgr::Instance();
    const int n = factories.GetPointCount();
    int done = 0;
    const auto* row = pointPrefab && pointPrefab->Parent()
                          ? pointPrefab->Parent()->GetComponent<engine::RectTransform>()
                          : nullptr;
    // Markers stand 76 apart until the row gets too narrow: a row 608 wide fits 8 at full spacing,
    // while 10 get 60.8 and are scaled to 0.8.
    const float spacing =
        row && n > 0 ? std::min(POINT_SPACING, row->Size().x / static_cast<float>(n)) : POINT_SPACING;
    for (int i = 0; i < n; ++i) {
        // Markers are created on demand and reused by later refreshes. If one cannot be created
        // the loop stops, and done then stays below n, so the button remains covered.
        if (static_cast<size_t>(i) >= pointList.size()) {
            if (!pointPrefab || !pointPrefab->Parent())
                break;
            engine::Node* marker =
                engine::TemplateStore::Shared().Instantiate(POINT_TEMPLATE, pointPrefab->Parent());
            if (!marker)
                break;
            pointList.push_back(std::make_unique<NewWorldPoint>(marker));
        }
        // A centred row, whatever the world's size: a long world's markers shrink to fit the row.
        engine::Node* marker = pointList[static_cast<size_t>(i)]->ItemGO;
        // Offsets are taken from the middle of the row: four markers at full spacing stand at
        // -114, -38, 38 and 114.
        marker->SetLocalPosition(
            {(static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * spacing, 0.0f, 0.0f});
        marker->SetLocalScale(glm::vec3(spacing / POINT_SPACING));
        const bool complete = factories.IsFactoryInfoComplete(i);
        pointList[static_cast<size_t>(i)]->Show(complete);
        done += complete ? 1 : 0;
    }
    // Hides markers left from a larger count. A negative n is raised to zero first, since the cast
    // would turn it into a huge index.
    for (size_t i = static_cast<size_t>(std::max(n, 0)); i < pointList.size(); ++i)
        pointList[i]->Clear();
    // The language table writes the line breaks as backslash-n in its keys.
    Util::SetTextFormat(txtDesc, "COMPLETE {0} FACTORIES\\nTO ENTER\\nDAIRY FARM!", {n});
    ui::SetActive(imgUnActive, done < n);
}

void NewWorldWindow::OnEnterClick() {
    if (imgUnActive && imgUnActive->ActiveSelf())
        return;
    // Asked again: the world may have changed since the window was drawn.
    if (!FactoryMgr::Instance().TryEnterNextWorld())
        return;
    CloseWindow();
}
