#include "economy/EconomyPorts.h"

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

EconomyAnalytics* s_analytics = &s_noAnalytics;
OfflineWindowOpener* s_offlineWindow = &s_noOfflineWindow;
GameClearWindowOpener* s_gameClearWindow = &s_noGameClearWindow;
AchievementProfitSource* s_achievements = &s_noAchievements;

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

GameClearWindowOpener& GameClearWindowOpener::Current() {
    return *s_gameClearWindow;
}
void GameClearWindowOpener::Set(GameClearWindowOpener* opener) {
    s_gameClearWindow = opener ? opener : &s_noGameClearWindow;
}

AchievementProfitSource& AchievementProfitSource::Current() {
    return *s_achievements;
}
void AchievementProfitSource::Set(AchievementProfitSource* source) {
    s_achievements = source ? source : &s_noAchievements;
}
