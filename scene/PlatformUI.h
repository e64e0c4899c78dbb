#pragma once
// The building permit over the platform ("FactoryUI" of the platform template): while the next
// floor to build has a construction timer, first the permit with its price, then the countdown
// with its progress bar and the two ways to finish at once, a rewarded ad or diamonds. The panel
// body is world-anchored UI (engine/ui/WorldAnchor.h) held over the machine slot of that floor.
//
// The floor served is the factory's permit floor (FactoryInfo::GetPermitFloor): the next timed
// floor in any room the platform already has, so every timed floor can be started from here.

#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class Image;
class Node;
class Text;
class WorldAnchor;
} // namespace engine
class FactoryInfo;
class FloorInfo;
class PlatformCar;

class PlatformUI : public engine::Component {
public:
    static constexpr const char* NOT_MUCH_CASH = "Not much cash";
    static constexpr const char* NOT_MUCH_DIAMONDS = "Not much diamonds";
    // World units above the machine slot where the panel's centre stands.
    static constexpr float PANEL_HEIGHT = 1.0f;

    void SetData(PlatformCar* platform);
    void ClearData();
    bool IsCanRefresh();
    void RefreshUI();
    void RefreshUnlock();
    // Remaining time, its bar and the diamond price of the running construction.
    void RefreshTime();
    void Unlock(bool isBuilding);
    void Upgrade(bool adSelectCard);
    void OnBuildingUnlockClick() { Unlock(true); }
    void OnUnlockClick() { Unlock(false); }
    void OnADClick();
    void OnSkipClick();
    void SuccessAD();

    // Whole hours (days included), then minutes and seconds: "1:02:05", "25:00:00".
    static std::string TimeText(int64_t seconds);
    // Seconds left of the floor's construction.
    static int64_t RemainingSeconds(const FloorInfo& floor);

    PlatformCar* platformCar = nullptr;
    FactoryInfo* factoryInfo = nullptr;
    FloorInfo* floorInfo = nullptr;
    engine::Node* ItemGO = nullptr;
    engine::Node* TimeLock = nullptr;
    engine::Node* BuildingPermit = nullptr;
    engine::Node* BuildingPermitPending = nullptr;
    engine::Text* txtBuildingCost = nullptr;
    engine::Text* txtTime = nullptr;
    engine::Text* txtSkipCost = nullptr;
    engine::Image* progressFill = nullptr;
    engine::Button* btnUpgrade = nullptr;
    engine::Button* btnAD = nullptr;
    engine::Button* btnSkip = nullptr;
    engine::WorldAnchor* anchor = nullptr;

protected:
    void Awake() override;

private:
    // Holds the panel over the slot of the floor it serves (the template's place without one).
    void PlaceOverFloor();
};
