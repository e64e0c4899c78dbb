/*
 * Formats a factory's uncollected coins for a label: SetData binds a platform and shows the label,
 * RefreshCoin rereads the amount, and ClearData unbinds and hides it.
 */
#include "scene/FactoryCollectUI.h"

#include "core/ToolMgr.h"
#include "economy/FactoryInfo.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "scene/PlatformCar.h"

FactoryCollectUI::FactoryCollectUI(engine::Node* node) : ItemGO(node), Trans(node) {
    if (engine::Node* text = node ? node->Find("Label/Text (TMP)") : nullptr)
        txtCurCoin = text->GetComponent<engine::Text>();
    if (!txtCurCoin)
        engine::Log::Error("FactoryCollectUI: \"collectUI\" lacks its text \"Label/Text (TMP)\"; the "
                           "uncollected coins are not shown");
}

void FactoryCollectUI::SetData(PlatformCar* platform) {
    // Bound before RefreshCoin, which reads the amount through this pointer; a platform without
    // factoryInfo leaves the previous text standing.
    platformCar = platform;
    RefreshCoin();
    if (ItemGO)
        ItemGO->SetActive(true);
}

void FactoryCollectUI::RefreshCoin() {
    if (!platformCar || !platformCar->factoryInfo)
        return;
    coinText = ToolMgr::ACNum(platformCar->factoryInfo->Coin(), false, 3);
    if (txtCurCoin)
        txtCurCoin->SetText(coinText);
}

void FactoryCollectUI::ClearData() {
    platformCar = nullptr;
    if (ItemGO)
        ItemGO->SetActive(false);
}
