/*
 * Holds one current object per port, starting with a neutral one, so Current has something to
 * return before anything is installed. Set only swaps a raw pointer, so an owner must install null
 * or a successor before it destroys its object. World reset participants form an ordered list
 * instead, which ResetAll walks from a copy.
 */
#include "economy/EconomyPorts.h"

#include <algorithm>
#include <vector>

namespace {

class NoAnalytics final : public EconomyAnalytics {
public:
    void TrackCustomEvent(std::string_view, MsgArgs) override {}
};
class NoOfflineWindow final : public OfflineWindowOpener {
public:
    void OpenWindow(int64_t) override {}
};
class NoGameClearWindow final : public GameClearWindowOpener {
public:
    void OpenWindow() override {}
};
class NoAchievements final : public AchievementProfitSource {
public:
    float GetProfit(int) override { return 0.0f; }
};

NoAnalytics s_noAnalytics;
NoOfflineWindow s_noOfflineWindow;
NoGameClearWindow s_noGameClearWindow;
NoAchievements s_noAchievements;

// Initialised from constant addresses, so they are already set when constructors of static objects
// run, in whatever order.
EconomyAnalytics* s_analytics = &s_noAnalytics;
OfflineWindowOpener* s_offlineWindow = &s_noOfflineWindow;
GameClearWindowOpener* s_gameClearWindow = &s_noGameClearWindow;
AchievementProfitSource* s_achievements = &s_noAchievements;

std::vector<WorldResetParticipant*>& ResetParticipants() {
    // Built on first use, so a participant can join even while static objects are still being
    // constructed.
    static std::vector<WorldResetParticipant*> participants;
    return participants;
}

} // namespace

EconomyAnalytics& EconomyAnalytics::Current() {
    return *s_analytics;
}
void EconomyAnalytics::Set(EconomyAnalytics* analytics) {
    s_analytics = analytics ? analytics : &s_noAnalytics;
}

OfflineWindowOpener& OfflineWindowOpener::Current() {
    return *s_offlineWindow;
}
void OfflineWindowOpener::Set(OfflineWindowOpener* opener) {
    s_offlineWindow = opener ? opener : &s_noOfflineWindow;
}
bool OfflineWindowOpener::IsSet() {
    return s_offlineWindow != &s_noOfflineWindow;
}

GameClearWindowOpener& GameClearWindowOpener::Current() {
    return *s_gameClearWindow;
}
void GameClearWindowOpener::Set(GameClearWindowOpener* opener) {
    s_gameClearWindow = opener ? opener : &s_noGameClearWindow;
}
bool GameClearWindowOpener::IsSet() {
    return s_gameClearWindow != &s_noGameClearWindow;
}

AchievementProfitSource& AchievementProfitSource::Current() {
    return *s_achievements;
}
void AchievementProfitSource::Set(AchievementProfitSource* source) {
    s_achievements = source ? source : &s_noAchievements;
}

void WorldResetParticipant::Join(WorldResetParticipant* participant) {
    auto& list = ResetParticipants();
    // A participant that leaves and joins again moves to the end of the reset order.
    if (participant != nullptr && std::find(list.begin(), list.end(), participant) == list.end())
        list.push_back(participant);
}
void WorldResetParticipant::Leave(WorldResetParticipant* participant) {
    auto& list = ResetParticipants();
    list.erase(std::remove(list.begin(), list.end(), participant), list.end());
}
void WorldResetParticipant::ResetAll() {
    // A copy: a participant may leave or join while it resets.
    const std::vector<WorldResetParticipant*> list = ResetParticipants();
    // One that leaves during the walk is still called from the copy, so it must stay alive until
    // the walk ends; one that joins waits for the next reset.
    for (WorldResetParticipant* participant : list)
        participant->OnWorldReset();
}
