/*
 * Owns the backpack slots and the boost timers and folds the running timers into one income
 * multiplier. Init builds both lists before it sums them, then subscribes to messages. Using an
 * item goes through BoostInfo::Use, which calls back into AddTime to lengthen the timer of that
 * kind. Update advances the timers first and the fly-reward clock after them.
 */
#include "economy/BoostMgr.h"

#include "config/RefBoost.h"
#include "core/Send.h"
#include "economy/EconomyText.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"

#include <algorithm>

BoostMgr::~BoostMgr() {
    m_subscriptions.Drop(); // gone also from a dispatch that is running
}

// Rounds to the nearest second with halves going to the even one: 1500 ms gives 2 and 2500 ms also
// gives 2.
int64_t BoostMgr::NowSeconds() {
    const int64_t millis = engine::WallClock::Current().NowUnixMillis();
    int64_t seconds = millis / 1000;
    int64_t rest = millis % 1000;
    // Division cuts toward zero, so times before 1970 are shifted to a remainder of 0 to 999:
    // -1300 ms becomes -2 s and 700 ms, which rounds to -1.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    if (rest > 500 || (rest == 500 && seconds % 2 != 0))
        ++seconds;
    return seconds;
}

void BoostMgr::Init() {
    InitList();
    SetTotalMul();
    InitMsg();
}

// Destroys the old slots and timers, so pointers from GetInfo or GetTimer do not survive another
// Init.
void BoostMgr::InitList() {
    infoList.clear();
    timerList.clear();
    for (const RefBoost& row : RefBoost::cacheMap)
        infoList.push_back(std::make_unique<BoostInfo>(*this, row));
    for (const EnumEntry<BoostType>& entry : EnumTraits<BoostType>::Values())
        timerList.push_back(std::make_unique<BoostTimer>(*this, entry.value));
}

void BoostMgr::InitMsg() {
    m_subscriptions.Add<&BoostMgr::OnSaveGame>(SendType::SaveGame, this);
    m_subscriptions.Add<&BoostMgr::OnHideFlyReward>(SendType::HideFlyReward, this);
}

void BoostMgr::Clear() {
    ClearMsg();
}

void BoostMgr::ClearMsg() {
    m_subscriptions.Clear();
}

void BoostMgr::Update() {
    for (const auto& timer : timerList)
        timer->Update();
    UpdateFlyTime();
}

float BoostMgr::GetTotalMul() const {
    return TotalMul > 0.0f ? TotalMul : 1.0f;
}

// Multiples are added, not multiplied: running timers of 2 and 3 give 5, and none running gives 1.
// The total is stored before the message goes out, so listeners read the new value.
void BoostMgr::SetTotalMul() {
    float sum = 0.0f;
    for (const auto& timer : timerList)
        if (timer->inUse)
            sum += timer->multiple;
    if (sum == 0.0f)
        sum = 1.0f;
    if (sum != TotalMul) {
        TotalMul = sum;
        Send::SendMsg(SendType::TotalBoostMulChange);
    }
}

void BoostMgr::AddTime(BoostType type, int64_t time) {
    if (BoostTimer* timer = GetTimer(type))
        timer->AddTime(time);
}

void BoostMgr::AddBoost(int index, bool use, bool showTip) {
    BoostInfo* info = GetInfo(index);
    if (!info) {
        engine::Log::Error("BoostMgr.AddBoost: no boost row " + std::to_string(index));
        return;
    }
    // Adding comes first because Use refuses more items than are owned.
    info->Add(showTip);
    if (use)
        info->Use(1);
}

BoostInfo* BoostMgr::GetInfo(int index) {
    for (const auto& info : infoList)
        if (info->index == index)
            return info.get();
    return nullptr;
}

BoostTimer* BoostMgr::GetTimer(BoostType _type) {
    for (const auto& timer : timerList)
        if (timer->type == _type)
            return timer.get();
    return nullptr;
}

void BoostMgr::QuitGame() {
    for (const auto& timer : timerList)
        timer->QuitGame();
}

// Pairs each multiple with the time already used up, total minus remaining, shortest first. Timers
// with nothing left or nothing used are skipped, and ties keep the timer order.
BoostMgr::UseTimeDic BoostMgr::GetUseTimeDic() const {
    UseTimeDic dic;
    for (const auto& timer : timerList)
        if (timer->LastTime() != 0 && timer->TotalTime() > timer->LastTime())
            dic.emplace_back(timer->multiple, timer->TotalTime() - timer->LastTime());
    std::stable_sort(dic.begin(), dic.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return dic;
}

std::string BoostMgr::GetBoostMulDes() const {
    if (TotalMul > 1.0f)
        return EconomyText::Join({"x", EconomyText::FormatFloat(TotalMul)});
    return "";
}

// The clock stands still while the reward is showing and resumes from 0 after HideFlyReward.
void BoostMgr::UpdateFlyTime() {
    if (IsShowFly)
        return;
    curShowFlyTime += engine::Time::DeltaTime();
    if (curShowFlyTime >= MAX_SHOW_FLY_TIME) {
        IsShowFly = true;
        curShowFlyTime = 0.0f;
        Send::SendMsg(SendType::ShowFlyReward);
    }
}

// Saving runs the same step on each timer as quitting does.
void BoostMgr::OnSaveGame(MsgArgs) {
    QuitGame();
}

void BoostMgr::OnHideFlyReward(MsgArgs) {
    IsShowFly = false;
}
