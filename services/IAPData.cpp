/*
 * Turns reward types into their names and back; parsing compares with EnumName, so each spelling
 * stands in one place.
 */
#include "services/IAPData.h"

const char* EnumName(IAPRewardType type) {
    switch (type) {
    case IAPRewardType::None:
        return "None";
    case IAPRewardType::NoAds7:
        return "NoAds7";
    case IAPRewardType::NoAdsPlus:
        return "NoAdsPlus";
    case IAPRewardType::Diamond:
        return "Diamond";
    }
    return "None";
}

std::optional<IAPRewardType> ParseIAPRewardType(std::string_view name) {
    // A new enumerator must join this list too, or its name will not parse.
    for (IAPRewardType type :
         {IAPRewardType::None, IAPRewardType::NoAds7, IAPRewardType::NoAdsPlus, IAPRewardType::Diamond})
        if (name == EnumName(type))
            return type;
    return std::nullopt;
}
