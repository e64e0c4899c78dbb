#pragma once
// The store-rating prompt: a floor upgrade in the first factory sends ShowRate [floor id, level]
// while the second floor is unbuilt and the floor was never prestiged; the prompt is due exactly
// when that floor and level are in floorLvDic (floor 1 at level 15). Its window's "yes" calls
// ShowRate, which hands over to the store's rating page. Nothing is saved: after a world reset
// floor 1 climbs to 15 again and the prompt comes again.

#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"

#include <functional>
#include <map>

class RateMgr : public Singleton<RateMgr> {
public:
    // Registers OnShowRate for ShowRate.
    void Init();
    void Clear();

    void OnShowRate(MsgArgs args);
    // Opens RateWindow when the floor is listed at exactly this level.
    void ShowRateWindow(int floorID, int lv);
    // "Yes" on RateWindow: the store's rating page (the services layer's stand-in on the desktop).
    void ShowRate();
    bool IsRateDue(int floorID, int lv) const;

    // How RateWindow is opened; the window framework installs it. Without one a due prompt is
    // only logged. Nothing: back to that default.
    static void SetWindowOpener(std::function<void()> opener);
    static bool HasWindowOpener();

    std::map<int, int> floorLvDic{{1, 15}};

private:
    friend class Singleton<RateMgr>;
    RateMgr() = default;

    Subscriptions m_subscriptions;
};
