#pragma once
// The spin wheel's segments and the weighted draw of a spin's result. A spin costs one rewarded ad
// of the Spin placement, which the ad facade caps per day.

#include "core/SingletonMonoBehavior.h"
#include "meta/SpinInfo.h"

#include <functional>
#include <memory>
#include <vector>

class SpinMgr : public SingletonMonoBehavior<SpinMgr> {
public:
    // One segment per wheel row, in table order, and the sum of their weights.
    void Init();

    // A row's Index drawn by weight: each row wins with its weight over the total. 0 when no row
    // has any weight.
    int GetSpinIndex() const;
    SpinInfo* GetSpinInfo(int index) const;
    // The draw of one spin, logged as "Get Spin: <index>".
    int StartSpin() const;
    // The wheel's spin button: one Spin ad, then the draw; `onDrawn` gets the segment won (none when
    // the wheel has no weights). The prize is paid by the caller once the wheel has stopped. Refused
    // by the facade once the day's spins are used up.
    void TrySpin(std::function<void(SpinInfo*)> onDrawn);

    // The row's weight as the draw uses it: a negative weight counts as 0.
    static int WeightOf(const SpinInfo& info);

    std::vector<std::unique_ptr<SpinInfo>> infoList;
    int totalProbability = 0;
};
