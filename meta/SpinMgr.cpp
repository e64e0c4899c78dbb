/*
 * Builds the wheel from its table, draws a segment by weight and ties each spin to a rewarded ad.
 * Init must run first, since the draw needs both the segments and their total weight. TrySpin asks
 * for the ad, and its reward callback draws an index and resolves it to a segment. The prize
 * itself is left to the receiver.
 */
#include "meta/SpinMgr.h"

#include "config/CompositeFormat.h"
#include "config/RefSpin.h"
#include "core/ToolMgr.h"
#include "engine/core/Log.h"
#include "services/MyAdManager.h"

#include <limits>

void SpinMgr::Init() {
    infoList.clear();
    // Summed in 64 bits because two weights of 2000000000 would already overflow an int; the total
    // is capped afterwards.
    int64_t total = 0;
    for (const RefSpin& row : RefSpin::cacheMap) {
        infoList.push_back(std::make_unique<SpinInfo>(row));
        if (row.Probability < 0)
            engine::Log::Error(
                FormatComposite("SpinMgr: spin row {0} has the negative weight {1}, counted as 0",
                                {FormatArg(row.Index), FormatArg(row.Probability)}));
        total += WeightOf(*infoList.back());
    }
    if (total > std::numeric_limits<int>::max()) {
        engine::Log::Error("SpinMgr: the spin weights add up past the largest int");
        total = std::numeric_limits<int>::max();
    }
    totalProbability = static_cast<int>(total);
}

// Shared by the total and the draw so that they agree: weights 10, -5 and 30 count as 10, 0 and
// 30, giving a total of 40 and chances of 25, 0 and 75 percent.
int SpinMgr::WeightOf(const SpinInfo& info) {
    return info.refSpin->Probability > 0 ? info.refSpin->Probability : 0;
}

int SpinMgr::GetSpinIndex() const {
    if (totalProbability <= 0) {
        engine::Log::Error("SpinMgr: no spin row has a weight");
        return 0;
    }
    std::vector<int> indexes;
    std::vector<int> weights;
    indexes.reserve(infoList.size());
    weights.reserve(infoList.size());
    for (const auto& info : infoList) {
        indexes.push_back(info->refSpin->Index);
        weights.push_back(WeightOf(*info));
    }
    return ToolMgr::RandomWithWeight(indexes, weights).value_or(0);
}

SpinInfo* SpinMgr::GetSpinInfo(int index) const {
    for (const auto& info : infoList)
        if (info->refSpin->Index == index)
            return info.get();
    return nullptr;
}

int SpinMgr::StartSpin() const {
    const int index = GetSpinIndex();
    engine::Log::Info("Get Spin: " + std::to_string(index));
    return index;
}

void SpinMgr::TrySpin(std::function<void(SpinInfo*)> onDrawn) {
    MyAdManager::Instance().ShowRewardAD(AdType::Spin, [onDrawn = std::move(onDrawn)] {
        // The reward may arrive frames later; the wheel may have gone with its scene by then.
        if (!SpinMgr::HasInstance())
            return;
        // The draw happens only once the reward arrives, and through Instance rather than a
        // captured pointer, which could outlive its manager. Without a callback the spin is still
        // drawn and logged.
        SpinInfo* info = SpinMgr::Instance().GetSpinInfo(SpinMgr::Instance().StartSpin());
        if (onDrawn)
            onDrawn(info);
    });
}
