#pragma once
// The message bus: kinds map to ordered handler lists. Dispatch calls a snapshot of the list taken
// when the send starts, so handlers added during a dispatch wait for the next send and handlers
// removed during it are still called this time. Nested sends take their own snapshots.
// Snapshots live in buffers reused per nesting depth, so a dispatch allocates nothing once warm.

#include "core/BroadcastCallBack.h"
#include "core/Singleton.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

template <class T, class K> class BaseSend : public Singleton<K> {
public:
    void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
        auto& list = broadcastTable[type];
        if (std::find(list.begin(), list.end(), callback) == list.end())
            list.push_back(callback);
    }

    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end())
            return;
        auto& list = it->second;
        auto found = std::find(list.begin(), list.end(), callback);
        if (found != list.end())
            list.erase(found);
    }

    // Unregisters, and also takes the handler out of every dispatch in progress: for a receiver
    // that is being destroyed, which a snapshot must not call any more.
    void BaseDropMsg(T type, const BroadcastCallBack& callback) {
        BaseUnregisterMsg(type, callback);
        for (size_t depth = 0; depth < m_depth; ++depth)
            for (BroadcastCallBack& held : *m_snapshots[depth])
                if (held == callback)
                    held = BroadcastCallBack::None();
    }

    void BaseSendMsg(T type, MsgArgs args) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end())
            return;
        DepthGuard guard(*this);
        std::vector<BroadcastCallBack>& snapshot = *m_snapshots[guard.depth];
        snapshot.assign(it->second.begin(), it->second.end());
        for (size_t i = 0; i < snapshot.size(); ++i)
            snapshot[i](args);
    }

    // Lists are created on first registration and kept even when empty.
    std::unordered_map<T, std::vector<BroadcastCallBack>> broadcastTable;

private:
    struct DepthGuard {
        explicit DepthGuard(BaseSend& owner) : self(owner), depth(owner.m_depth++) {
            // Each buffer is its own allocation, so growing the pool never moves a live snapshot.
            if (self.m_snapshots.size() <= depth)
                self.m_snapshots.push_back(std::make_unique<std::vector<BroadcastCallBack>>());
        }
        ~DepthGuard() {
            self.m_snapshots[depth]->clear();
            --self.m_depth;
        }
        BaseSend& self;
        size_t depth;
    };

    std::vector<std::unique_ptr<std::vector<BroadcastCallBack>>> m_snapshots;
    size_t m_depth = 0;
};
