/*
 * Keeps a stored count of play minutes, the date of the first run and the day number, and reports
 * each new minute as an event. Start restores the three values or creates them on a first run;
 * until it has finished, Update does nothing. Update then adds up frame time and turns each full
 * 60 seconds into one minute. The setters change the member and the save together, so both hold
 * the same value.
 */
#include "services/OstrelGames/OstrelSDKTime.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "save/LocalSave.h"
#include "save/StoredValue.h"
#include "services/SDKBundle.h"
#include "services/ServiceClock.h"

#include <algorithm>
#include <clocale>
#include <locale>

namespace OstrelGames::Bundles::Internal {

namespace {

CivilTime TodayUtc() {
    return CivilTime::FromUnixSeconds(ServiceClock::TodayUnixSeconds());
}

} // namespace

void OstrelSDKTime::Start() {
    // Dates and numbers in "en-US" form, whatever the device's locale.
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(std::locale::classic());

    m_countDayKey = StoredValue::ReadInt(COUNT_DAY_KEY, 0, 0, StoredValue::MAX_COUNT);
    m_countMinutes = StoredValue::ReadInt(COUNT_MINUTE_KEY, -1, -1, StoredValue::MAX_COUNT);
    // -1 means no minute count was stored, which marks a first run; 0 is a real count and takes
    // the restoring branch.
    if (m_countMinutes > -1) {
        // Today is set first, so an empty or unreadable stored date still leaves a usable first
        // day.
        m_firstTime = TodayUtc();
        const std::string text = LocalSave::GetString(FIRST_TIME_KEY, "");
        CivilTime stored;
        if (SaveFormat::TryParseDateTime(text, stored))
            m_firstTime = stored;
        else if (!text.empty())
            engine::Log::Error(std::string(FIRST_TIME_KEY) + " holds \"" + StoredValue::ForLog(text) +
                               "\", not a date; today is used");
    } else {
        SetFirstTime(TodayUtc());
        // The count must leave -1 before the report, which sends it as the event's value.
        SetCountMinutes(0);
        ReportMinutes();
    }
    // Once the day number is above 0 it is never computed again: a player who returns first on day
    // 3 keeps 3.
    if (m_countDayKey <= 0)
        ComputeDays();
    m_started = true;
}

void OstrelSDKTime::Update() {
    if (!m_started || m_countMinutes >= TIME_LIMIT)
        return;
    countTime += engine::Time::DeltaTime();
    if (countTime < static_cast<float>(MINUTES))
        return;
    countTime = 0.0f;
    SetCountMinutes(m_countMinutes + 1);
    ReportMinutes();
    // Runs after the report, so the minute in which the day changes is still reported under the
    // old day number.
    if (m_countDayKey <= 0)
        ComputeDays();
}

void OstrelSDKTime::ComputeDays() {
    const int64_t days =
        ServiceClock::WholeDaysBetween(m_firstTime.ToUnixSeconds(), ServiceClock::TodayUnixSeconds());
    // A first day after today (the clock was set back) counts as day 0, never a negative one.
    SetCountDayKey(static_cast<int>(std::clamp<int64_t>(days, 0, StoredValue::MAX_COUNT)));
}

void OstrelSDKTime::ReportMinutes() {
    SDKBundle::TrackCustomEvent(THOUSAND_MINUTES_EVENT, {m_countMinutes});
    // On day 0, minute 50 sends both events and minute 51 only the first.
    if (m_countDayKey <= 0 && m_countMinutes <= INSTALL_DAY_MINUTES)
        SDKBundle::TrackCustomEvent(MINUTES_EVENT, {m_countMinutes});
}

void OstrelSDKTime::SetCountMinutes(int value) {
    m_countMinutes = value;
    LocalSave::SetInt(COUNT_MINUTE_KEY, value);
}

void OstrelSDKTime::SetCountDayKey(int value) {
    m_countDayKey = value;
    LocalSave::SetInt(COUNT_DAY_KEY, value);
}

void OstrelSDKTime::SetFirstTime(const CivilTime& value) {
    m_firstTime = value;
    LocalSave::SetString(FIRST_TIME_KEY, SaveFormat::FormatDateTime(value));
}

} // namespace OstrelGames::Bundles::Internal
