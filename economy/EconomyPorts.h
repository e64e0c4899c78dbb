#pragma once
// What the economy needs from parts of the game that sit above it (the analytics service, the
// windows, the achievements). Each is a small interface with a neutral default, so the models run
// headless and in tests with nothing attached; the owner of the real thing installs it at boot.
// Set(nullptr) goes back to the neutral default. The economy never owns what is installed.

#include "core/MsgValue.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

// Custom analytics events: "FactoryUnlock" [factory], "production" [world, floor], "PrestigeUp"
// [floor, prestige level]. Neutral: nothing is reported.
class EconomyAnalytics {
public:
    virtual ~EconomyAnalytics() = default;
    virtual void TrackCustomEvent(std::string_view eventName, MsgArgs values) = 0;

    static EconomyAnalytics& Current();
    static void Set(EconomyAnalytics* analytics);
    static void Track(std::string_view eventName, std::initializer_list<MsgValue> values) {
        Current().TrackCustomEvent(eventName, MsgArgs(values.begin(), values.size()));
    }
};

// The offline reward window, opened with the counted seconds away. Neutral: nothing opens.
class OfflineWindowOpener {
public:
    virtual ~OfflineWindowOpener() = default;
    virtual void OpenWindow(int64_t offTime) = 0;

    static OfflineWindowOpener& Current();
    static void Set(OfflineWindowOpener* opener);
    // Something other than the neutral default is installed.
    static bool IsSet();
};

// The window that tells the player the last factory is done and the economy starts over.
// Neutral: nothing opens.
class GameClearWindowOpener {
public:
    virtual ~GameClearWindowOpener() = default;
    virtual void OpenWindow() = 0;

    static GameClearWindowOpener& Current();
    static void Set(GameClearWindowOpener* opener);
    static bool IsSet();
};

// The achievement multiplier earned in a world. Neutral: 0, which never raises a factory's
// multiplier above its starting 1.
class AchievementProfitSource {
public:
    virtual ~AchievementProfitSource() = default;
    virtual float GetProfit(int worldID) = 0;

    static AchievementProfitSource& Current();
    static void Set(AchievementProfitSource* source);
};

// What a world reset clears above the economy (missions, achievements). Each joins when it starts
// and is reset in the order joined, which is the boot's order: after research, before the
// factories. Joining twice stays one membership; a participant leaves before it goes away.
class WorldResetParticipant {
public:
    virtual ~WorldResetParticipant() = default;
    virtual void OnWorldReset() = 0;

    static void Join(WorldResetParticipant* participant);
    static void Leave(WorldResetParticipant* participant);
    static void ResetAll();
};
