#include "services/OstrelGames/SocialSdk.h"

#include "services/MainThread.h"
#include "services/ServiceClock.h"

#include <nlohmann/json.hpp>

namespace OstrelGames::Bundles::Internal {

// The SDK answers from its own thread; the answer reaches the game through the main-thread queue,
// which is drained in the next frame.
void SimulatedSocialSdk::Init(std::function<void(bool ok)> done) {
    const bool ok = !failInit;
    MainThread::EnsurePump();
    MainThread::Post([self = m_self, ok, done = std::move(done)] {
        if (!*self)
            return;
        (*self)->m_initialized = ok;
        if (done)
            done(ok);
    });
}

void SimulatedSocialSdk::LogAppEvent(std::string_view name, const EventProperties* properties) {
    nlohmann::ordered_json line;
    line["event"] = std::string(name);
    if (properties) {
        nlohmann::ordered_json props = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *properties)
            props[key] = EventValueText(value);
        line["properties"] = props;
    }
    line["time"] = ServiceClock::NowUnixSeconds();
    line["session"] = JsonlEventLog::SessionId();
    m_log.Append(line);
}

} // namespace OstrelGames::Bundles::Internal
