/*
 * Decides whether a floor upgrade is the moment to ask for a rating, and shows the prompt if so.
 * The ShowRate message supplies floor and level, IsRateDue checks them against the table, and the
 * installed opener, or the log, takes over. The opener is static state outside the object, so it
 * can be set before Init and survives Clear.
 */
#include "meta/RateMgr.h"

#include "core/Send.h"
#include "engine/core/Log.h"
#include "services/RateUtils.h"

#include <string>
#include <utility>

namespace {

std::function<void()>& Opener() {
    static std::function<void()> opener;
    return opener;
}

} // namespace

void RateMgr::SetWindowOpener(std::function<void()> opener) {
    Opener() = std::move(opener);
}

bool RateMgr::HasWindowOpener() {
    return static_cast<bool>(Opener());
}

void RateMgr::Init() {
    m_subscriptions.Add<&RateMgr::OnShowRate>(SendType::ShowRate, this);
}

void RateMgr::Clear() {
    m_subscriptions.Clear();
}

void RateMgr::OnShowRate(MsgArgs args) {
    int floorID = 0;
    int lv = 0;
    try {
        floorID = MsgArg<int32_t>(args, 0);
        lv = MsgArg<int32_t>(args, 1);
    } catch (const MsgArgError& error) {
        engine::Log::Error(std::string("RateMgr.OnShowRate: ") + error.what());
        return;
    }
    ShowRateWindow(floorID, lv);
}

bool RateMgr::IsRateDue(int floorID, int lv) const {
    // The level must match exactly: with {1, 15}, floor 1 at 15 is due, while 14, 16 or floor 2 at
    // 15 are not.
    const auto found = floorLvDic.find(floorID);
    return found != floorLvDic.end() && found->second == lv;
}

void RateMgr::ShowRateWindow(int floorID, int lv) {
    if (!IsRateDue(floorID, lv))
        return;
    if (Opener())
        Opener()();
    else
        engine::Log::Info("RateMgr: the rating prompt is due (floor " + std::to_string(floorID) +
                          " at level " + std::to_string(lv) + "); no window to show it");
}

void RateMgr::ShowRate() {
    RateUtils::ShowRate();
}
