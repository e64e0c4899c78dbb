#include "scene/FactoryCollectUI.h"

#include "core/ToolMgr.h"
#include "economy/FactoryInfo.h"
#include "scene/PlatformCar.h"

FactoryCollectUI::FactoryCollectUI(engine::Node* node) : ItemGO(node), Trans(node) {}

void FactoryCollectUI::SetData(PlatformCar* platform) {
    platformCar = platform;
    RefreshCoin();
    if (ItemGO)
        ItemGO->SetActive(true);
}

void FactoryCollectUI::RefreshCoin() {
    if (platformCar && platformCar->factoryInfo)
        txtCurCoin = ToolMgr::ACNum(platformCar->factoryInfo->Coin(), false, 3);
}

void FactoryCollectUI::ClearData() {
    platformCar = nullptr;
    if (ItemGO)
        ItemGO->SetActive(false);
}
