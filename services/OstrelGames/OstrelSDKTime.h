#pragma once
// Reports the minutes played: "minutes_thousand" with the count for every counted minute, and on the
// install day (day 0) also "minutes" for the first 50. Counting stops for good after 300 minutes.

#include "engine/scene/Component.h"
#include "save/SaveFormat.h"

namespace OstrelGames::Bundles::Internal {

class OstrelSDKTime : public engine::Component {
public:
    static constexpr int MINUTES = 60;
    static constexpr int TIME_LIMIT = 300;
    static constexpr int INSTALL_DAY_MINUTES = 50;
    static constexpr const char* MINUTES_EVENT = "minutes";
    static constexpr const char* THOUSAND_MINUTES_EVENT = "minutes_thousand";
    static constexpr const char* COUNT_MINUTE_KEY = "OstrelSDK_COUNT_MINUTE_KEY";
    static constexpr const char* FIRST_TIME_KEY = "OstrelSDK_FIRST_TIME_KEY";
    static constexpr const char* COUNT_DAY_KEY = "OstrelSDK_COUNT_DAY_KEY";

    int CountMinutes() const { return m_countMinutes; }
    int CountDayKey() const { return m_countDayKey; }
    const CivilTime& FirstTime() const { return m_firstTime; }
    float CountTime() const { return countTime; }

protected:
    void Start() override;
    void Update() override;

private:
    void SetCountMinutes(int value);
    void SetCountDayKey(int value);
    void SetFirstTime(const CivilTime& value);
    void ComputeDays();
    void ReportMinutes();

    int m_countMinutes = -1;
    int m_countDayKey = 0;
    CivilTime m_firstTime;
    float countTime = 0.0f;
    bool m_started = false;
};

} // namespace OstrelGames::Bundles::Internal
