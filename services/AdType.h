#pragma once
// Rewarded ad placements. The enumerator's name is the placement name the ads layer reports and the
// suffix of the daily-count key ("Reward_Plus_Spin"), so the names stay exactly as declared.

#include <optional>
#include <string_view>

#define FF_AD_TYPES(X)                                                                                       \
    X(None, 0)                                                                                               \
    X(Offline, 1)                                                                                            \
    X(Prestige, 2)                                                                                           \
    X(Spin, 3)                                                                                               \
    X(TipGift, 4)                                                                                            \
    X(skip_unlock_time, 5)                                                                                   \
    X(FreeUpgrade, 6)                                                                                        \
    X(fly_coin, 7)                                                                                           \
    X(fly_collect, 8)                                                                                        \
    X(fly_boost, 9)                                                                                          \
    X(FreeUpgradeMachine, 10)

enum class AdType : int {
#define FF_AD_TYPE_ENUM(name, value) name = value,
    FF_AD_TYPES(FF_AD_TYPE_ENUM)
#undef FF_AD_TYPE_ENUM
};

// The declared name; the number as text for a value outside the list.
const char* EnumName(AdType type);
std::optional<AdType> ParseAdType(std::string_view name);
