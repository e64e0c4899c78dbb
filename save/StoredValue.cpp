/*
 * Reads saved numbers and brings them into the range the caller gives, with a warning whenever a
 * value had to change. The readers fetch from LocalSave, parse when the value is kept as text,
 * then clamp; ReadTimestamp is ReadLong with a fixed upper bound. Nothing is written back, so a
 * bad value warns again on its next read.
 */
#include "save/StoredValue.h"

#include "engine/core/Log.h"
#include "engine/time/WallClock.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"

#include <cmath>

namespace {

template <class T> T ClampAndWarn(std::string_view key, T value, T min, T max) {
    if (value >= min && value <= max)
        return value;
    const T to = value < min ? min : max;
    engine::Log::Warning("save: stored " + std::string(key) + " = " + std::to_string(value) +
                         " is outside what the game uses (" + std::to_string(min) + " to " +
                         std::to_string(max) + "); reading " + std::to_string(to));
    return to;
}

} // namespace

std::string StoredValue::ForLog(std::string_view text) {
    if (text.size() <= MAX_LOGGED_TEXT)
        return std::string(text);
    // Cut on a character boundary, so the log stays valid UTF-8.
    size_t cut = MAX_LOGGED_TEXT;
    // text[cut] is the first byte dropped. While it is a continuation byte (10xxxxxx), the cut
    // would split a character, so it moves back to the lead byte.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

int StoredValue::Clamp(std::string_view key, int value, int min, int max) {
    return ClampAndWarn(key, value, min, max);
}

int64_t StoredValue::Clamp(std::string_view key, int64_t value, int64_t min, int64_t max) {
    return ClampAndWarn(key, value, min, max);
}

double StoredValue::ClampAmount(std::string_view key, double value, double min) {
    // NaN compares false with everything and would slip through the tests below.
    if (std::isnan(value)) {
        engine::Log::Warning("save: stored " + std::string(key) + " is not a number; reading 0");
        return 0.0;
    }
    // With a finite min this also catches negative infinity, leaving only the positive one for the
    // next test.
    if (value < min) {
        engine::Log::Warning("save: stored " + std::string(key) + " = " + SaveFormat::FormatWhole(value) +
                             " is below " + SaveFormat::FormatWhole(min) + "; reading " +
                             SaveFormat::FormatWhole(min));
        return min;
    }
    if (std::isinf(value)) {
        engine::Log::Warning("save: stored " + std::string(key) + " is infinite; reading the largest amount");
        return std::numeric_limits<double>::max();
    }
    return value;
}

int StoredValue::ReadInt(std::string_view key, int defaultValue, int min, int max) {
    return Clamp(key, LocalSave::GetInt(key, defaultValue), min, max);
}

int64_t StoredValue::ReadLong(std::string_view key, std::string_view defaultText, int64_t unreadable,
                              int64_t min, int64_t max) {
    const std::string text = LocalSave::GetString(key, defaultText);
    int64_t value = 0;
    if (!SaveFormat::TryParseLong(text, value)) {
        engine::Log::Error("save: stored " + std::string(key) + " \"" + ForLog(text) +
                           "\" is not a number; reading " + std::to_string(unreadable));
        // The substitute is clamped too, so it must lie within min and max to come back unchanged.
        value = unreadable;
    }
    return Clamp(key, value, min, max);
}

int64_t StoredValue::ReadTimestamp(std::string_view key, int64_t none) {
    // A negative none, such as -1, lowers the minimum to itself, so it reads back without a
    // warning; otherwise the minimum is 0.
    const int64_t value = ReadLong(key, std::to_string(none), none, std::min<int64_t>(none, 0),
                                   engine::WallClock::MAX_UNIX_SECONDS);
    return value;
}
