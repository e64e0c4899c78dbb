/*
 * Turns doubles, 64-bit integers and calendar times into fixed text forms and back. The double
 * formatters take scientific text from std::to_chars and lay its digits out again by hand. The
 * parsers check the form themselves and write their out argument only once the whole text is
 * accepted, so a failed call leaves it unchanged and the ...Or helpers can substitute their
 * fallback. Calendar times convert through a count of days from 1970-01-01. No state is kept
 * between calls.
 */
#include "save/SaveFormat.h"

#include "engine/core/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A decimal of up to 15 significant digits survives a trip through a double, so 0.1 prints as
// "0.1" and not "0.10000000000000001". FormatGeneral also switches to exponent form at this power
// of ten.
constexpr int GENERAL_DIGITS = 15;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* NonFiniteName(double value) {
    if (std::isnan(value))
        return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// Reads minDigits to maxDigits decimal digits at text[pos]; advances pos.
bool ReadNumber(std::string_view text, size_t& pos, int minDigits, int maxDigits, int& out) {
    // The callers ask for at most 4 digits, so value cannot overflow. pos moves even when the read
    // fails, so a caller must give up rather than try another form from there.
    int value = 0;
    int count = 0;
    while (pos < text.size() && IsDigit(text[pos]) && count < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    // A digit left over after maxDigits fails the read: "123" with a maximum of 2 is refused, not
    // split into 12 and 3.
    if (count < minDigits || (pos < text.size() && IsDigit(text[pos])))
        return false;
    out = value;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

void SkipSpaces(std::string_view text, size_t& pos) {
    while (pos < text.size() && engine::IsAsciiSpace(text[pos]))
        ++pos;
}

// month must already be 1 to 12 because it indexes the table; IsValid tests that first.
int DaysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years run from March here, so January and February count with the year before and the leap
    // day comes last.
    y -= m <= 2;
    // Division truncates toward zero, so the 399 makes negative years round down: y = -1 gives era
    // -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The fraction gives the days before a month counted from March: April is 1, and (153 + 2) / 5
    // = 31, the length of March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the days in 400 years, and 719468 the days from 0000-03-01 to 1970-01-01, which
    // therefore comes out as 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and gives year 399; undivided by this correction it would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of DaysFromCivil: doy 30 gives 0 (March 31), and doy 31 gives 1
    // (April 1).
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(yoe + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

} // namespace

CivilTime CivilTime::FromUnixSeconds(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // A time before 1970 leaves a negative remainder. Second -1 becomes day -1 with 86399 seconds,
    // which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int64_t CivilTime::ToUnixSeconds() const {
    // The fields are not checked here, so hour 24 counts as midnight of the next day.
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

bool CivilTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59;
}

std::string SaveFormat::FormatWhole(double value) {
    // These must leave first: to_chars writes them without the exponent that the code below looks
    // for.
    if (!std::isfinite(value))
        return NonFiniteName(value);
    const double whole = std::round(value); // halves away from zero
    if (whole == 0)
        return "0"; // never "-0"
    // The shortest digits that read back as the same double, padded with zeros: 1e300 is "1" and
    // 300 zeros, and whole numbers past 15 digits keep every digit they have.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t ePos = text.find('e');
    std::string out;
    std::string digits;
    // 1200 arrives as "1.2e+03": the digits are "12", the exponent 3, and the length 4 calls for
    // two zeros of padding.
    for (char c : text.substr(0, ePos)) {
        if (c == '-')
            out.push_back('-');
        else if (IsDigit(c))
            digits.push_back(c);
    }
    std::string_view expText = text.substr(ePos + 1);
    // from_chars refuses a leading plus, and exponent would then stay 0.
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    const size_t length = static_cast<size_t>(exponent) + 1; // a whole non-zero number: exponent >= 0
    digits.resize(std::max(length, digits.size()), '0');
    out.append(digits, 0, length);
    return out;
}

std::string SaveFormat::FormatGeneral(double value) {
    if (!std::isfinite(value))
        return NonFiniteName(value);
    if (value == 0)
        return "0";
    // d.dddddddddddddde±XX: fifteen significant digits, correctly rounded.
    char buffer[64];
    // The precision counts digits after the point, hence one less than the total.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      GENERAL_DIGITS - 1);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const bool negative = text.front() == '-';
    const size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (IsDigit(c))
            digits.push_back(c);
    // 0.25 arrives as 2.50000000000000e-01 and leaves "25". One digit has to remain for the
    // exponent form below.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    std::string_view expText = text.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    std::string out;
    if (negative)
        out.push_back('-');
    // The exponent is read after rounding, so the rounded value picks the form. 0.0001 (exponent
    // -4) stays plain and 0.00001 becomes "1E-05"; 999999999999999.9 rounds up to "1E+15".
    if (exponent > -5 && exponent < GENERAL_DIGITS) {
        if (exponent >= 0) {
            const size_t intDigits = static_cast<size_t>(exponent) + 1;
            // Digits "12" with exponent 3 give "1200"; digits "1234" with exponent 1 take the
            // other branch and give "12.34".
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out.append(digits, 0, intDigits);
                out.push_back('.');
                out.append(digits, intDigits, std::string::npos);
            }
        } else {
            out += "0.";
            // 0.0025 has digits "25" and exponent -3, so two zeros follow the point.
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out.push_back(digits[0]);
    if (digits.size() > 1) {
        out.push_back('.');
        out.append(digits, 1, std::string::npos);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10)
        out.push_back('0');
    out += std::to_string(magnitude);
    return out;
}

bool SaveFormat::TryParseDouble(std::string_view text, double& out) {
    text = engine::TrimAscii(text);
    // The sign comes off before the names are compared, so "-Infinity" matches; on NaN it is
    // ignored.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (engine::EqualsIgnoreAsciiCase(text, "NaN")) {
        out = std::nan("");
        return true;
    }
    if (engine::EqualsIgnoreAsciiCase(text, "Infinity")) {
        out = negative ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    // Copy into a clean buffer: sign, digits without group separators, point, exponent.
    char buffer[512];
    size_t n = 0;
    // Fails when the buffer is full, so an overlong number is refused instead of being cut short.
    auto put = [&](char c) {
        if (n >= sizeof buffer)
            return false;
        buffer[n++] = c;
        return true;
    };
    if (negative && !put('-'))
        return false;
    size_t i = 0;
    int mantissaDigits = 0;
    // Commas are skipped anywhere after the first digit without checking group sizes: "1,234" and
    // "12,34" both read as 1234.
    while (i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && mantissaDigits > 0))) {
        if (text[i] != ',') {
            if (!put(text[i]))
                return false;
            ++mantissaDigits;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        if (!put('.'))
            return false;
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            if (!put(text[i]))
                return false;
            ++mantissaDigits;
            ++i;
        }
    }
    // Digits on one side of the point are enough: ".5" and "5." pass, "." does not.
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        if (!put('e'))
            return false;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            if (text[i] == '-' && !put('-'))
                return false;
            ++i;
        }
        int expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            if (!put(text[i]))
                return false;
            ++expDigits;
            ++i;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    double value = 0;
    const auto result = std::from_chars(buffer, buffer + n, value, std::chars_format::general);
    // A value too large for a double, such as 1e999, is reported through ec.
    if (result.ec != std::errc() || result.ptr != buffer + n)
        return false;
    out = value;
    return true;
}

double SaveFormat::ParseDoubleOr(std::string_view text, double fallback) {
    double value = 0;
    return TryParseDouble(text, value) ? value : fallback;
}

std::string SaveFormat::FormatLong(int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion always fits.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool SaveFormat::TryParseLong(std::string_view text, int64_t& out) {
    text = engine::TrimAscii(text);
    // from_chars takes no plus, so it is dropped, except before a minus: "+-5" must fail in the
    // digit loop, not read as -5.
    if (!text.empty() && text.front() == '+' && (text.size() < 2 || text[1] != '-'))
        text.remove_prefix(1);
    // Empty text has to leave before front() is called in the loop below.
    if (text.empty() || (text.front() == '-' && text.size() == 1))
        return false;
    for (size_t i = text.front() == '-' ? 1 : 0; i < text.size(); ++i)
        if (!IsDigit(text[i]))
            return false;
    int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    out = value;
    return true;
}

int64_t SaveFormat::ParseLongOr(std::string_view text, int64_t fallback) {
    int64_t value = 0;
    return TryParseLong(text, value) ? value : fallback;
}

std::string SaveFormat::FormatDateTime(const CivilTime& time) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1; the suffix tells them apart.
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    auto two = [](int v) {
        std::string s = std::to_string(v);
        return v < 10 ? "0" + s : s;
    };
    std::string year = std::to_string(time.year);
    // The slash form is parsed with exactly four year digits, so 987 is written "0987".
    if (year.size() < 4)
        year.insert(0, 4 - year.size(), '0');
    return std::to_string(time.month) + "/" + std::to_string(time.day) + "/" + year + " " +
           std::to_string(hour12) + ":" + two(time.minute) + ":" + two(time.second) +
           (time.hour < 12 ? " AM" : " PM");
}

bool SaveFormat::TryParseDateTime(std::string_view text, CivilTime& out) {
    text = engine::TrimAscii(text);
    CivilTime t;
    size_t pos = 0;
    // Date: M/d/yyyy, or yyyy-MM-dd.
    int first = 0;
    if (!ReadNumber(text, pos, 1, 4, first))
        return false;
    // Four digits and a dash mean a year came first; otherwise the number is taken as a month, and
    // IsValid rejects one over 12.
    if (pos == 4 && pos < text.size() && text[pos] == '-') {
        t.year = first;
        ++pos;
        if (!ReadNumber(text, pos, 1, 2, t.month) || !Expect(text, pos, '-') ||
            !ReadNumber(text, pos, 1, 2, t.day))
            return false;
        if (pos < text.size() && text[pos] == 'T')
            ++pos;
    } else {
        t.month = first;
        if (!Expect(text, pos, '/') || !ReadNumber(text, pos, 1, 2, t.day) || !Expect(text, pos, '/') ||
            !ReadNumber(text, pos, 4, 4, t.year))
            return false;
    }
    SkipSpaces(text, pos);
    if (pos < text.size()) {
        if (!ReadNumber(text, pos, 1, 2, t.hour) || !Expect(text, pos, ':') ||
            !ReadNumber(text, pos, 2, 2, t.minute))
            return false;
        // The comma operator steps over the colon before the seconds are read. With no colon,
        // second stays 0.
        if (pos < text.size() && text[pos] == ':' && (++pos, !ReadNumber(text, pos, 2, 2, t.second)))
            return false;
        SkipSpaces(text, pos);
        const std::string_view rest = text.substr(pos);
        if (!rest.empty()) {
            const bool am = engine::EqualsIgnoreAsciiCase(rest, "AM");
            const bool pm = engine::EqualsIgnoreAsciiCase(rest, "PM");
            if ((!am && !pm) || t.hour < 1 || t.hour > 12)
                return false;
            // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
            t.hour = t.hour % 12 + (pm ? 12 : 0);
        }
    }
    // The reads check only digit counts, so 2/30 or hour 24 is caught here.
    if (!t.IsValid())
        return false;
    out = t;
    return true;
}
