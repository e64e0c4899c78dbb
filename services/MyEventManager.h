#pragma once
// The game's one way into analytics. The game's own events carry values, and their ids read
// name:value1:value2 ("PrestigeUp:5:2"):
//   MyEventManager::Instance().TrackCustomEvent("FactoryUnlock", {factoryId});
//   MyEventManager::Instance().TrackCustomEvent("production", {worldId, floorId});
//   MyEventManager::Instance().TrackCustomEvent("PrestigeUp", {floorId, prestigeLv});

#include "core/Singleton.h"
#include "economy/EconomyPorts.h"
#include "services/SDKBundle.h"

#include <initializer_list>
#include <string_view>

class MyEventManager : public Singleton<MyEventManager> {
public:
    void TrackCustomEvent(std::string_view eventName, SDKBundle::EventValues values) {
        SDKBundle::TrackCustomEvent(eventName, values);
    }
    void TrackCustomEvent(std::string_view eventName, std::initializer_list<MsgValue> values) {
        SDKBundle::TrackCustomEvent(eventName, values);
    }
    void TrackCustomEvent(std::string_view eventName, const SDKBundle::EventProperties& eventProperties) {
        SDKBundle::TrackCustomEvent(eventName, eventProperties);
    }

    // Routes the economy's own events (floor builds, production, prestige) here. Called at boot.
    void ConnectEconomy() { EconomyAnalytics::Set(&m_economyEvents); }

private:
    friend class Singleton<MyEventManager>;
    MyEventManager() = default;

    struct EconomyEvents final : EconomyAnalytics {
        void TrackCustomEvent(std::string_view eventName, MsgArgs values) override {
            SDKBundle::TrackCustomEvent(eventName, values);
        }
    } m_economyEvents;
};
