#pragma once
// Stored values brought into the range their owner can use as they are read: a store edited by
// hand, damaged or written by a clock gone wrong must not feed overflowing arithmetic. A value out
// of range gives one warning naming the key and reads as the nearest end of the range.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

class StoredValue {
public:
    // Counters (minutes, hires, boosts owned, ads watched) stop well short of the 32-bit limit,
    // so adding one is always safe.
    static constexpr int MAX_COUNT = 1'000'000'000;
    // Levels without a table maximum of their own.
    static constexpr int MAX_LEVEL = 100'000;
    // Stored texts longer than this are cut in log lines.
    static constexpr size_t MAX_LOGGED_TEXT = 80;

    // `text` as it goes into a log line: cut past MAX_LOGGED_TEXT with the full length noted.
    static std::string ForLog(std::string_view text);

    static int ReadInt(std::string_view key, int defaultValue, int min, int max);
    // A 64-bit integer stored as decimal text; text that does not parse reads as `unreadable`
    // (logged as an error) before the range is applied.
    static int64_t ReadLong(std::string_view key, std::string_view defaultText, int64_t unreadable,
                            int64_t min, int64_t max);
    // Unix seconds: the years the clock can hold, or `none` (the owner's "never" value).
    static int64_t ReadTimestamp(std::string_view key, int64_t none);

    static int Clamp(std::string_view key, int value, int min, int max);
    static int64_t Clamp(std::string_view key, int64_t value, int64_t min, int64_t max);
    // Amounts of money: NaN reads as 0, below `min` as min, infinities as the largest finite value.
    static double ClampAmount(std::string_view key, double value, double min = 0.0);
};
