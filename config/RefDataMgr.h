#pragma once
// The game's tables. Init loads the sixteen tables one after another, in a fixed order, before
// any manager starts; afterwards they are read-only. RefPlatform, RefSign and RefTask have record
// kinds but no table in the list: their dictionaries stay empty.

#include "config/BaseRefDataMgr.h"

#include <span>

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    void InitBasic() {}
    // Stepwise: each table load is started through CoDelegator and waited for.
    engine::Routine Init();

    // The load list, in load order.
    static std::span<const RefTableLoad> Tables();
    // Every table empty and no load pending, as before the first Init (test processes that run
    // many tests reset through it).
    static void ClearTables();
};
