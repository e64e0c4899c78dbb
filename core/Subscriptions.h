#pragma once
// The bus registrations of one receiver, held as a member of it: they end with Clear or when the
// receiver dies, so the bus never calls a receiver that is gone and no owner writes its own
// unregister list.
//   class FactoryMgr { ... Subscriptions m_subscriptions; };
//   m_subscriptions.Add<&FactoryMgr::OnSaveGame>(SendType::SaveGame, this);   // in Init/InitMsg
//   m_subscriptions.Clear();                                                  // in Clear/ClearMsg

#include "core/Send.h"

#include <utility>
#include <vector>

class Subscriptions {
public:
    Subscriptions() = default;
    ~Subscriptions() { Drop(); }
    // A copy would unregister the original's handlers when it dies; a moved-from receiver would
    // leave handlers pointing at the old address.
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    template <auto Method, class Receiver> void Add(SendType type, Receiver* receiver) {
        Add(type, BroadcastCallBack::Of<Method>(receiver));
    }

    // Registering the same handler twice for a kind stays one registration, as on the bus.
    void Add(SendType type, const BroadcastCallBack& callback) {
        for (const auto& [heldType, held] : m_held)
            if (heldType == type && held == callback)
                return;
        Send::RegisterMsg(type, callback);
        m_held.emplace_back(type, callback);
    }

    // Unregisters every handler, newest first. During a dispatch the running send still calls them
    // from its snapshot, as for any unregistering; the next send does not.
    void Clear() { Release(false); }
    // The receiver is going: its handlers leave the bus and every dispatch still running, which
    // would otherwise call them from its snapshot. The destructor does this.
    void Drop() { Release(true); }

    bool Empty() const { return m_held.empty(); }
    size_t Count() const { return m_held.size(); }

private:
    void Release(bool receiverGone) {
        if (Send::HasInstance()) // the bus may have been torn down first
            for (auto it = m_held.rbegin(); it != m_held.rend(); ++it) {
                if (receiverGone)
                    Send::DropMsg(it->first, it->second);
                else
                    Send::UnregisterMsg(it->first, it->second);
            }
        m_held.clear();
    }

    std::vector<std::pair<SendType, BroadcastCallBack>> m_held;
};
