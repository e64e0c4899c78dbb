#pragma once
// The social network's SDK, which receives a few app events (the ad-count milestones). On the
// desktop SimulatedSocialSdk stands in: it becomes ready one frame after it is asked to start, and
// writes each app event as a JSON line to "social.jsonl" in the save folder.

#include "services/OstrelGames/EventTypes.h"
#include "services/OstrelGames/JsonlEventLog.h"

#include <functional>
#include <memory>
#include <string_view>

namespace OstrelGames::Bundles::Internal {

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // `done` runs on the main thread with whether the SDK came up.
    virtual void Init(std::function<void(bool ok)> done) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view name, const EventProperties* properties) = 0;
};

class SimulatedSocialSdk final : public ISocialSdk {
public:
    static constexpr const char* FILE_NAME = "social.jsonl";

    SimulatedSocialSdk() : m_log(FILE_NAME) {}
    bool IsInitialized() const override { return m_initialized; }
    void Init(std::function<void(bool ok)> done) override;
    void ActivateApp() override { ++m_activations; }
    void LogAppEvent(std::string_view name, const EventProperties* properties) override;

    // Makes the next Init fail (a device without the social app, a bad token).
    bool failInit = false;
    int Activations() const { return m_activations; }

private:
    bool m_initialized = false;
    int m_activations = 0;
    JsonlEventLog m_log;
    std::shared_ptr<SimulatedSocialSdk*> m_self = std::make_shared<SimulatedSocialSdk*>(this);

public:
    ~SimulatedSocialSdk() override { *m_self = nullptr; }
};

} // namespace OstrelGames::Bundles::Internal
