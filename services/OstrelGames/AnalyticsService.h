#pragma once
// The analytics service the custom events go to. On a phone it is the analytics SDK; on the desktop
// it is JsonlAnalyticsService, which writes each event as a JSON line to "analytics.jsonl" in the
// save folder: {"id":"PrestigeUp:5:2","time":<Unix seconds>,"session":"..."}.

#include "services/OstrelGames/JsonlEventLog.h"

#include <string>
#include <string_view>
#include <vector>

namespace OstrelGames::Bundles::Internal {

struct SDKBundleSettings;

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // Shown in the "Sending event" log line.
    virtual std::string_view Name() const = 0;
    virtual void Initialize(const SDKBundleSettings* settings) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SendCustomEvent(std::string_view eventId) = 0;
};

class JsonlAnalyticsService final : public IAnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    JsonlAnalyticsService() : m_log(FILE_NAME) {}
    std::string_view Name() const override { return " (analytics.jsonl)"; }
    // Writes the events that arrived before, in their order.
    void Initialize(const SDKBundleSettings* settings) override;
    bool IsInitialized() const override { return m_initialized; }
    // Held in memory until Initialize, so nothing sent during start-up is lost.
    void SendCustomEvent(std::string_view eventId) override;

    JsonlEventLog& Log() { return m_log; }

private:
    void Write(std::string_view eventId, int64_t unixSeconds);

    JsonlEventLog m_log;
    bool m_initialized = false;
    std::vector<std::pair<std::string, int64_t>> m_early;
};

} // namespace OstrelGames::Bundles::Internal
