/*
 * Holds one world's achievements, passes counting, saving, skipping and resetting on to them in
 * table order, and keeps TotalProfit in step with the claimed ones.
 */
#include "meta/AchievementInfo.h"

#include "config/RefAchievement.h"
#include "core/Send.h"
#include "meta/AchievementData.h"

AchievementInfo::AchievementInfo(int _worldID) : worldID(_worldID) {}

AchievementInfo::~AchievementInfo() = default;

// Adds to TotalProfit directly, so loading earlier claims sends no AchievementProfitChange.
void AchievementInfo::InitAchievement(const RefAchievement* row) {
    dataList.push_back(std::make_unique<AchievementData>(this, row));
    if (dataList.back()->State() == AchievementState::Complete)
        TotalProfit += row->Profit;
}

void AchievementInfo::AddAchievement(AchievementType type, int productID, int value) {
    for (const auto& data : dataList)
        data->AddValue(type, productID, value);
}

void AchievementInfo::CheckProfit() {
    float sum = 0.0f;
    for (const auto& data : dataList)
        if (data->State() == AchievementState::Complete)
            sum += data->refAchievement->Profit;
    // The exact float comparison works because loading and this loop add the same profits in the
    // same order from 0.
    if (sum != TotalProfit) {
        TotalProfit = sum;
        Send::SendMsg(SendType::AchievementProfitChange);
    }
}

void AchievementInfo::Skip() {
    for (const auto& data : dataList)
        data->Skip();
}

void AchievementInfo::SaveData() {
    for (const auto& data : dataList)
        data->SaveData();
}

void AchievementInfo::Reset() {
    for (const auto& data : dataList)
        data->Reset();
    TotalProfit = 0.0f;
}
