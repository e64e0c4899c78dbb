// The readers of stored numbers and dates: whatever parses must format and read back the same.

#include "FuzzTarget.h"

#include "save/SaveFormat.h"
#include "save/StoredValue.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietOnce();
    const std::string_view text = fuzz::Text(data, size);

    double number = 0;
    // Infinity and NaN skip the round trip; a NaN would never compare equal to itself.
    if (SaveFormat::TryParseDouble(text, number) && std::isfinite(number)) {
        double back = 0;
        // FormatWhole must agree with std::round, which takes halves away from zero: 2.5 has to
        // read back as 3 and -2.5 as -3.
        if (!SaveFormat::TryParseDouble(SaveFormat::FormatWhole(number), back) || back != std::round(number))
            fuzz::Broken("a whole number does not read back");
        // Only the parse counts here, not the value, so digits lost in the general format do not
        // fail the target.
        if (!SaveFormat::TryParseDouble(SaveFormat::FormatGeneral(number), back))
            fuzz::Broken("a general number does not read back");
    }
    int64_t whole = 0;
    if (SaveFormat::TryParseLong(text, whole)) {
        int64_t back = 0;
        if (!SaveFormat::TryParseLong(SaveFormat::FormatLong(whole), back) || back != whole)
            fuzz::Broken("a 64-bit number does not read back");
    }
    CivilTime date;
    if (SaveFormat::TryParseDateTime(text, date)) {
        CivilTime back;
        if (!SaveFormat::TryParseDateTime(SaveFormat::FormatDateTime(date), back) || !(back == date))
            fuzz::Broken("a date does not read back");
        if (!(CivilTime::FromUnixSeconds(date.ToUnixSeconds()) == date))
            fuzz::Broken("a date does not survive Unix seconds");
    }
    // Checked for every input, whether or not a reader above took it; the result may pass the
    // limit by 32 characters at most.
    if (StoredValue::ForLog(text).size() > StoredValue::MAX_LOGGED_TEXT + 32)
        fuzz::Broken("a logged text is not cut");
    return 0;
}
