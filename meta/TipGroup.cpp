/*
 * Holds the behaviour tip groups share: picking a usable tip at random, counting the tips on
 * screen and announcing a new one on the bus.
 */
#include "meta/TipGroup.h"

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "engine/core/Log.h"

#include <string>

void TipGroup::RandomTip() {
    std::vector<TipInfo*> usable;
    for (const auto& tip : infoList)
        if (tip->canUse)
            usable.push_back(tip.get());
    if (usable.empty())
        return;
    const std::optional<TipInfo*> picked = ToolMgr::RandomObject(usable);
    if (!picked)
        return;
    (*picked)->Use();
    // Virtual, so a derived group can react to the new count, and done before the message so that
    // listeners see the tip already counted.
    ChangeShowCount(1);
    SendShowTip(*picked);
}

void TipGroup::ChangeShowCount(int count) {
    curShowCount += count;
    // A window closed twice must not open room for a third tip.
    if (curShowCount < 0) {
        engine::Log::Error("TipGroup.ChangeShowCount: count fell to " + std::to_string(curShowCount) +
                           ", kept at 0");
        curShowCount = 0;
    }
}

// The message carries a plain pointer; the tip stays owned by the group's list.
void TipGroup::SendShowTip(TipInfo* tip) {
    Send::SendMsg(SendType::ShowTip, {tip});
}
