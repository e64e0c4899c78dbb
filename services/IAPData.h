#pragma once
// One product of the store catalogue.

#include <optional>
#include <string>
#include <string_view>

enum class ProductType : int { Consumable = 0, NonConsumable = 1 };

enum class IAPRewardType : int { None = 0, NoAds7 = 1, NoAdsPlus = 2, Diamond = 3 };

const char* EnumName(IAPRewardType type);
// The enumerator named exactly so; nothing for any other text.
std::optional<IAPRewardType> ParseIAPRewardType(std::string_view name);

struct IAPData {
    std::string id;
    ProductType productType = ProductType::Consumable;
    float defaultPrice = 0.0f;
    std::string desc; // the price text on the buy button, shown as it is
    std::string rewardType;
    int rewardNum = 0;
    std::string iconStr; // sprite in the "UI" atlas
    std::string name;    // the player's name for it: a language key, "{0}" standing for rewardNum
};
