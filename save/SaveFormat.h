#pragma once
// The text forms the save store keeps numbers and dates in. They are the "en-US" forms whatever the
// device's locale, because a save written on one phone must read back on any other:
//   whole numbers  "0" pattern: nearest integer, halves away from zero, digits only ("1234", "-3")
//   general        up to 15 significant digits, exponent past that ("0.25", "1.5E+20", "1E-05")
//   64-bit ints    plain decimal ("-1", "1766000000")
//   date-times     month/day/year hour:minutes:seconds AM|PM ("12/17/2026 6:05:09 PM")
// Parsers return false on text that is not of the form; the ...Or helpers fall back to a value.

#include <cstdint>
#include <string>
#include <string_view>

// A calendar date and time of day with no time zone attached (the game keeps them in UTC).
struct CivilTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..days in month
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..59

    bool operator==(const CivilTime&) const = default;

    static CivilTime FromUnixSeconds(int64_t seconds);
    int64_t ToUnixSeconds() const;
    // True when every field is in range for a real date (years 1 to 9999).
    bool IsValid() const;
};

class SaveFormat {
public:
    // Pattern "0". NaN and infinities keep their names ("NaN", "Infinity", "-Infinity").
    static std::string FormatWhole(double value);
    // General form with up to 15 significant digits.
    static std::string FormatGeneral(double value);
    // Decimal point, optional sign, optional exponent, "," group separators in the integer part,
    // surrounding spaces, "NaN" and "Infinity". Values beyond the double range do not parse.
    static bool TryParseDouble(std::string_view text, double& out);
    static double ParseDoubleOr(std::string_view text, double fallback);

    static std::string FormatLong(int64_t value);
    // Optional sign and surrounding spaces; anything else, or a value out of range, fails.
    static bool TryParseLong(std::string_view text, int64_t& out);
    static int64_t ParseLongOr(std::string_view text, int64_t fallback);

    // "M/d/yyyy h:mm:ss AM".
    static std::string FormatDateTime(const CivilTime& time);
    // The form above; also a 24-hour time without AM/PM, a time without seconds, or a date alone
    // (midnight). Fails on anything that is not a real date and time.
    static bool TryParseDateTime(std::string_view text, CivilTime& out);
};
