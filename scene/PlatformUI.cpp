/*
 * Looks up the panel's parts once in Awake, then shows, places and fills them for the factory's
 * current permit floor. The shared state is floorInfo: IsCanRefresh fetches it anew, and the
 * refresh and click paths go through that call before they act on the floor. SetData binds a
 * platform and leads into RefreshUI, which picks the visible body and passes on to RefreshUnlock
 * and RefreshTime. Awake must come first, because ItemGO is used without a check.
 */
#include "scene/PlatformUI.h"

#include "core/ToolMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FloorInfo.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldAnchor.h"
#include "scene/FloorView.h"
#include "scene/PlatformCar.h"
#include "scene/SceneTip.h"
#include "services/MyAdManager.h"

#include <algorithm>
#include <cmath>

using engine::Node;

namespace {

// A missing node, or a missing root, is logged with its path and gives null, so a template without
// that part still works: the code using these pointers tests them first. A node that exists but
// lacks the component is not logged.
template <class T> T* ComponentAt(Node* root, const char* path) {
    Node* node = root ? root->Find(path) : nullptr;
    if (!node) {
        engine::Log::Error(std::string("PlatformUI: the panel template lacks \"") + path + "\"");
        return nullptr;
    }
    return node->GetComponent<T>();
}

} // namespace

void PlatformUI::Awake() {
    ItemGO = GetNode();
    TimeLock = ItemGO->Find("TimeLock");
    BuildingPermit = ItemGO->Find("TimeLock/BuildingPermit");
    BuildingPermitPending = ItemGO->Find("TimeLock/BuildingPermitPending");
    if (!TimeLock || !BuildingPermit || !BuildingPermitPending)
        engine::Log::Error(
            "PlatformUI: the panel template lacks TimeLock, BuildingPermit or BuildingPermitPending");
    txtBuildingCost = ComponentAt<engine::Text>(BuildingPermit, "btnUpgrade/Text");
    btnUpgrade = ComponentAt<engine::Button>(BuildingPermit, "btnUpgrade");
    txtTime = ComponentAt<engine::Text>(BuildingPermitPending, "TextTime");
    txtSkipCost = ComponentAt<engine::Text>(BuildingPermitPending, "btnDiamond/Text");
    // The names cross here: the template's "btnSkip" node is the ad button, while the member
    // btnSkip holds the "btnDiamond" node.
    btnAD = ComponentAt<engine::Button>(BuildingPermitPending, "btnSkip");
    btnSkip = ComponentAt<engine::Button>(BuildingPermitPending, "btnDiamond");
    progressFill = ComponentAt<engine::Image>(BuildingPermitPending, "Progress/Fill");
    anchor = TimeLock ? TimeLock->GetComponent<engine::WorldAnchor>() : nullptr;
    // Listeners are added here and not in SetData, so binding another platform does not make one
    // click act twice.
    if (btnUpgrade)
        btnUpgrade->OnClick().AddListener([this] { OnBuildingUnlockClick(); });
    if (btnAD)
        btnAD->OnClick().AddListener([this] { OnADClick(); });
    if (btnSkip)
        btnSkip->OnClick().AddListener([this] { OnSkipClick(); });
}

void PlatformUI::SetData(PlatformCar* platform) {
    platformCar = platform;
    // The factory is copied from the platform now, so the platform needs its own factory first,
    // and a later change of factory needs another SetData.
    factoryInfo = platform ? platform->factoryInfo : nullptr;
    ItemGO->SetActive(true);
    RefreshUI();
}

void PlatformUI::ClearData() {
    // Hiding the node also silences RefreshUnlock, which returns while it is inactive.
    ItemGO->SetActive(false);
    floorInfo = nullptr;
}

// More than a query: it replaces floorInfo, so a pointer kept from before the call may name
// another floor. No factory is logged as an error, while no permit floor is a normal reason to
// hide the panel.
bool PlatformUI::IsCanRefresh() {
    if (!factoryInfo) {
        engine::Log::Error("FactoryInfo is null!");
        floorInfo = nullptr;
        return false;
    }
    floorInfo = factoryInfo->GetPermitFloor();
    return floorInfo != nullptr;
}

void PlatformUI::RefreshUI() {
    if (!IsCanRefresh()) {
        ItemGO->SetActive(false);
        return;
    }
    // Shown again as soon as a timed floor is next, not only on the next SetData: building the floor
    // before a timed one must bring its permit up at once.
    ItemGO->SetActive(true);
    PlaceOverFloor();
    // The body shows for a running construction or a locked floor with a timer. A locked floor
    // with a TotalUnlockTime of 0 leaves it hidden.
    const bool body = floorInfo->State == FloorState::WaitCutDown ||
                      (floorInfo->State == FloorState::Lock && floorInfo->TotalUnlockTime > 0.0f);
    if (TimeLock)
        TimeLock->SetActive(body);
    if (body)
        RefreshUnlock();
}

void PlatformUI::PlaceOverFloor() {
    if (!anchor)
        return;
    FloorView* view = platformCar ? platformCar->GetFloorViewWithInfo(floorInfo) : nullptr;
    anchor->SetTarget(view ? view->GetNode() : nullptr);
    // The offset changes together with the target, so a panel without a machine slot is not left
    // shifted by PANEL_HEIGHT.
    anchor->SetOffset(view ? glm::vec3(0.0f, PANEL_HEIGHT, 0.0f) : glm::vec3(0.0f));
}

void PlatformUI::RefreshUnlock() {
    // Callable without RefreshUI, so it checks visibility and fetches the floor itself.
    if (!ItemGO->ActiveSelf() || !IsCanRefresh())
        return;
    const bool pending = floorInfo->State == FloorState::WaitCutDown;
    if (BuildingPermit)
        BuildingPermit->SetActive(!pending);
    if (BuildingPermitPending)
        BuildingPermitPending->SetActive(pending);
    if (pending) {
        RefreshTime();
        return;
    }
    const double cost = floorInfo->GetUnlockCost();
    if (txtBuildingCost)
        txtBuildingCost->SetText(cost > 0.0 ? ToolMgr::ACNum(cost, false, 3) : "Free");
    // The price turns red while the cash does not cover it.
    if (txtBuildingCost)
        txtBuildingCost->SetColor(floorInfo->CanUnlock() ? glm::vec4(1.0f) : ToolMgr::HexToColor("#D0021B"));
}

int64_t PlatformUI::RemainingSeconds(const FloorInfo& floor) {
    // TotalUnlockTime is in minutes. A 30-minute floor at progress 0.25 has 0.75 × 30 × 60 = 1350
    // seconds left, shown as "0:22:30". Progress past 1 would give a negative time, which the next
    // line cuts to 0.
    const double left = (1.0 - static_cast<double>(floor.GetUnlockTimeProgress())) *
                        static_cast<double>(floor.TotalUnlockTime) * 60.0;
    return std::max<int64_t>(0, static_cast<int64_t>(std::llround(left)));
}

std::string PlatformUI::TimeText(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return buffer;
}

// Works on the floor of the last lookup and does not fetch it again, so IsCanRefresh must have run
// before.
void PlatformUI::RefreshTime() {
    if (!floorInfo)
        return;
    if (txtTime)
        txtTime->SetText(TimeText(RemainingSeconds(*floorInfo)));
    if (progressFill)
        progressFill->SetFillAmount(floorInfo->GetUnlockTimeProgress());
    if (txtSkipCost)
        txtSkipCost->SetText(ToolMgr::ACNum(floorInfo->GetSkipUnlockTimeCost(), false, 3));
}

void PlatformUI::Unlock(bool /*isBuilding*/) {
    if (!factoryInfo || !IsCanRefresh())
        return;
    if (floorInfo->CanUnlock())
        Upgrade(false);
    else
        SceneTip::ShowTip(NOT_MUCH_CASH);
}

// Needs factoryInfo to be set, which Unlock checks before calling.
void PlatformUI::Upgrade(bool /*adSelectCard*/) {
    // Pays the unlock cost and starts the construction; its messages refresh the panel.
    factoryInfo->TryStartPermit();
}

void PlatformUI::OnADClick() {
    if (!IsCanRefresh() || floorInfo->State != FloorState::WaitCutDown)
        return;
    // The floor is looked up again when the ad ends: the panel may serve another by then.
    MyAdManager::Instance().ShowRewardAD(AdType::skip_unlock_time, [ref = GetNode()->Ref(), this] {
        // The panel may be gone when the ad ends, so the node's reference is tested before this is
        // touched.
        if (ref)
            SuccessAD();
    });
}

void PlatformUI::SuccessAD() {
    // The construction may have finished during the ad, and then there is nothing left to skip.
    if (IsCanRefresh() && floorInfo->State == FloorState::WaitCutDown)
        floorInfo->TrySkipUnlockTime(UnLockType::AD);
}

void PlatformUI::OnSkipClick() {
    if (!IsCanRefresh() || floorInfo->State != FloorState::WaitCutDown)
        return;
    if (!floorInfo->CanSkipUnlockTime()) {
        SceneTip::ShowTip(NOT_MUCH_DIAMONDS);
        return;
    }
    floorInfo->TrySkipUnlockTime(UnLockType::Diamond);
}
