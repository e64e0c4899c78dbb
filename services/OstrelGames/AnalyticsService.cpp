/*
 * Stamps each event with its arrival time, then queues it until Initialize has run or appends it
 * to the log as one JSON line.
 */
#include "services/OstrelGames/AnalyticsService.h"

#include "services/ServiceClock.h"

#include <nlohmann/json.hpp>

namespace OstrelGames::Bundles::Internal {

void JsonlAnalyticsService::Initialize(const SDKBundleSettings*) {
    if (m_initialized)
        return;
    m_initialized = true;
    for (const auto& [id, time] : m_early)
        Write(id, time);
    m_early.clear();
}

void JsonlAnalyticsService::SendCustomEvent(std::string_view eventId) {
    // Read before the branch, so a queued event keeps the time it was sent rather than the time of
    // Initialize.
    const int64_t now = ServiceClock::NowUnixSeconds();
    if (!m_initialized) {
        m_early.emplace_back(std::string(eventId), now);
        return;
    }
    Write(eventId, now);
}

void JsonlAnalyticsService::Write(std::string_view eventId, int64_t unixSeconds) {
    // The ordered type writes keys as inserted; the plain json type would sort them.
    nlohmann::ordered_json line;
    line["id"] = std::string(eventId);
    line["time"] = unixSeconds;
    line["session"] = JsonlEventLog::SessionId();
    m_log.Append(line);
}

} // namespace OstrelGames::Bundles::Internal
