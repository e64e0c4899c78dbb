#pragma once
// What every record kind shares: its cacheMap, its key column and the GetRef lookup. A kind
// derives as `class RefFloor : public RefKind<RefFloor>` and declares NAME (the kind's name),
// KEY_NAME (its key column), LOOKUP_MESSAGE (the GetRef error prefix) and LoadByLine.

#include "config/RefBase.h"
#include "config/RefCache.h"
#include "engine/core/Log.h"

#include <string>

template <class T, class Key = int> class RefKind : public RefBase {
public:
    using KeyType = Key;

    static inline RefCache<Key, T> cacheMap;

    std::string GetFirstKeyName() const override { return std::string(T::KEY_NAME); }
    std::string_view GetKindName() const override { return T::NAME; }

    // The record under `id`; nothing (and the kind's lookup error) when there is none.
    template <class K> static const T* GetRef(const K& id) {
        if (const T* record = cacheMap.Find(id))
            return record;
        if constexpr (std::is_same_v<Key, std::string>)
            engine::Log::Error(std::string(T::LOOKUP_MESSAGE) + std::string(id));
        else
            engine::Log::Error(std::string(T::LOOKUP_MESSAGE) + std::to_string(id));
        return nullptr;
    }
};
