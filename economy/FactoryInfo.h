#pragma once
// One factory: its floors, the two control-room machines (the harvester platform, which decides
// whether the factory is bought and how many floors fit, and the harvester, whose level prices
// every felled tree) and the coin store where sold products wait to be collected.
// The coin store lives in memory and is written on SaveGame only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FloorInfo;
class RefFloor;

class FactoryInfo {
public:
    static constexpr int MAX_FLOOR_LEVEL = 25;
    static constexpr int STEP_MUL = 5;
    static constexpr int LAST_STEP_Level = 15;
    static constexpr int BASE_GAIN = 10;
    static constexpr float BASE_DATA_MUL = 1.5f;
    static constexpr int BASE_LEVEL_GAIN = 5;

    static constexpr const char* Factory_Platform_Lv = "Factory_Platform_Lv";
    static constexpr const char* Factory_Harvester_Lv = "Factory_Harvester_Lv";
    static constexpr const char* FACTORY_COIN_KEY = "FACTORY_COIN_KEY";
    static constexpr const char* FACTORY_WOOD_COUNT_KEY = "FACTORY_WOOD_COUNT_KEY"; // declared, unused

    FactoryInfo(int _factoryID, const std::vector<const RefFloor*>& refFloorList);
    ~FactoryInfo();
    FactoryInfo(const FactoryInfo&) = delete;
    FactoryInfo& operator=(const FactoryInfo&) = delete;

    int PlatformLv() const { return m_platformlv; }
    void SetPlatformLv(int value);
    int HarvesterLv() const { return m_harvesterlv; }
    void SetHarvesterLv(int value);
    double Coin() const { return m_coin; }
    void SetCoin(double value);
    int MaxFloorLevel() const { return MAX_FLOOR_LEVEL; }

    // Floors in table order.
    const std::vector<std::unique_ptr<FloorInfo>>& FloorDic() const { return floorDic; }
    FloorInfo* GetFloorInfoFromID(int floorID) const;
    FloorInfo* GetFloorInfoFromIndex(int Index) const;
    FloorInfo* GetLastFloor(bool isUnlock) const;
    int GetShowFloorCount() const;
    int GetCanUpgradeCount() const;

    void Update(float speedMul);
    void RefreshSecondIncome();
    void RefreshProfit();
    void RefreshFloorData();
    double GetGain() const;
    void OffTimeGain(int64_t offTime);

    void AddCoin(double _gain);
    void CollectCoin();
    void SaveData();

    bool IsCurrentChooseFactory() const;
    bool IsUnlock() const;
    bool IsCompleted() const;
    bool IsUnlockAll() const;
    bool IsFinished() const;
    bool CanUnlockFactory() const;

    bool TryUnlockFactory();
    bool CanUpgradePlatform() const;
    double GetPlatformUpgradeCost() const;
    bool TryUpgradePlatform();
    void UpgradePlatformSuccess();
    bool IsMaxPlatform() const { return m_platformlv > 2; }
    int GetPlatformStep() const { return m_platformlv < 2 ? 1 : m_platformlv; }
    bool CanUpgradeHarvester() const;
    double GetHarvesterUpgradeCost() const;
    bool TryUpgradeHarvester();
    void UpgradeHarvesterSuccess();
    bool IsMaxHarvester() const { return m_harvesterlv > 24; }
    int GetHarvesterStep() const;

    // The building permit of the platform panel: the timed floor it serves, or null. See the rule
    // in FactoryInfo.cpp.
    FloorInfo* GetPermitFloor() const;
    // The permit's buy button: pays the floor's unlock cost and starts its construction timer.
    // False, with nothing changed, when no permit floor waits in Lock or the cash does not cover it.
    bool TryStartPermit();

    void Reset();
    void UnlockAll();
    void UnlockAllAndMax();

    std::string GetSaveKey(std::string_view key) const;

    const int FactoryID;
    int MAX_FLOOR_COUNT = 10;
    double FloorsPerSecondIncome = 0.0;
    double gain = 0.0; // cash value of one wood item
    float achieveProfit = 1.0f;

private:
    // The floor whose unlock cost prices the next platform level: floor 4 of this factory for
    // level 1 to 2, floor 7 for 2 to 3.
    FloorInfo* PlatformFloor(int platformLv) const;

    std::vector<std::unique_ptr<FloorInfo>> floorDic;
    int m_platformlv = 0;
    int m_harvesterlv = 1;
    double m_coin = 0.0;
};
