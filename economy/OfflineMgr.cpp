/*
 * Measures how long the player was away and prices that time. OnPause(true) saves the moment of
 * leaving; OnPause(false) turns it into capped seconds, announces them and may open the reward
 * window. Init has to run first, because until then OnPause records just the paused flag.
 */
#include "economy/OfflineMgr.h"

#include "core/Send.h"
#include "core/TimeMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/EconomyPorts.h"
#include "economy/Money.h"
#include "engine/core/Log.h"
#include "engine/time/WallClock.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"
#include "save/StoredValue.h"

#include <algorithm>
#include <vector>

void OfflineMgr::Init() {
    // 0 is "never left"; a date past what the clock can hold would count no time ever again.
    m_offlineDate = StoredValue::ReadLong(OFFLINE_DATE_KEY, "0", 0, 0, engine::WallClock::MAX_UNIX_SECONDS);
    hasInit = true;
}

void OfflineMgr::SetOfflineDate(int64_t value) {
    m_offlineDate = value;
    LocalSave::SetString(OFFLINE_DATE_KEY, SaveFormat::FormatLong(value));
}

void OfflineMgr::OnPause(bool pause) {
    m_paused = pause;
    if (!hasInit)
        return;
    if (pause) {
        SetOfflineDate(TimeMgr::Instance().GetTimeStamp(true));
        return;
    }
    // Counted before the date is overwritten, which would make the absence zero. The new date
    // keeps a second resume from counting the same time again.
    const int64_t seconds = CountOffTime();
    engine::Log::Info("OffTime :" + std::to_string(seconds));
    SetOfflineDate(TimeMgr::Instance().GetTimeStamp(true));
    Send::SendMsg(SendType::OfflineTimeGain, {seconds});
    if (seconds >= showWindowTime)
        OfflineWindowOpener::Current().OpenWindow(seconds);
}

int64_t OfflineMgr::CountOffTime() const {
    // A clock set back while away counts no time, never a negative one.
    const int64_t away =
        m_offlineDate == 0 ? 0 : std::max<int64_t>(0, TimeMgr::Instance().GetTimeStamp(true) - m_offlineDate);
    // The cap is in seconds and the CEO addition in minutes: an addition of 10 raises 300 to 900.
    const float cap =
        static_cast<float>(maxOffTime) + 60.0f * CEOMgr::Instance().GetTypeAddition(CEOSkillType::AwayTime);
    return std::min(away, static_cast<int64_t>(cap));
}

float OfflineMgr::GetOffTimeRewardMul() const {
    return rewardMul * (1.0f + CEOMgr::Instance().GetTypeAddition(CEOSkillType::AwayProfit));
}

// With an income of 10, 200 seconds away and one double boost with 150 seconds left, this pays 2 *
// 10 * 150 = 3000 plus 50 * 10 = 500.
double OfflineMgr::CountBoostReward(double income, int64_t time) const {
    const auto useTime = BoostMgr::Instance().GetUseTimeDic();
    if (useTime.empty())
        return Money::Finite(static_cast<double>(time) * income);
    // Each running kind, shortest remaining time first, pays its own segment at the sum of the
    // multiples of the kinds still running.
    std::vector<std::pair<float, int64_t>> kinds(useTime.begin(), useTime.end());
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    double acc = 0.0;
    size_t first = 0;
    while (first < kinds.size()) {
        const int64_t remaining = kinds[first].second;
        const int64_t left = static_cast<int64_t>(static_cast<float>(std::max<int64_t>(time - remaining, 0)));
        float m = 0.0f;
        for (size_t i = first; i < kinds.size(); ++i)
            m += kinds[i].first;
        // The absence ends within this segment, so the remaining time is paid at the current sum
        // and nothing is left over.
        if (left < 1) {
            acc = Money::Add(acc, static_cast<double>(m) * income * static_cast<double>(time));
            return acc;
        }
        acc = Money::Add(acc, static_cast<double>(m) * income * static_cast<double>(remaining));
        ++first;
        time = left;
    }
    // Time after the last boost ran out earns plain income.
    if (time >= 1)
        acc = Money::Add(acc, static_cast<double>(time) * income);
    return acc;
}
