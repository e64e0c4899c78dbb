#pragma once
// A multicast notification with subscribe and unsubscribe by token, for the services' own events
// (the ads layer's interstitial-closed event). Main thread only. Handlers subscribed while the event
// is raised wait for the next raise.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args> class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    uint64_t Subscribe(Handler handler) {
        m_handlers.emplace_back(++m_lastToken, std::move(handler));
        return m_lastToken;
    }
    void Unsubscribe(uint64_t token) {
        std::erase_if(m_handlers, [token](const auto& entry) { return entry.first == token; });
    }
    void Raise(Args... args) const {
        const auto snapshot = m_handlers;
        for (const auto& [token, handler] : snapshot)
            if (handler)
                handler(args...);
    }
    size_t Count() const { return m_handlers.size(); }
    void Clear() { m_handlers.clear(); }

private:
    std::vector<std::pair<uint64_t, Handler>> m_handlers;
    uint64_t m_lastToken = 0;
};
