// The quick JSON reader on any bytes: whatever it takes, nlohmann takes too and reads the same
// document (the same kinds of values, the same doubles to the bit).

#include "FuzzTarget.h"

#include "../support/SameJson.h"
#include "engine/assets/QuickJson.h"

using nlohmann::json;
using testing_support::SameJson;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietOnce();
    const std::string_view text = fuzz::Text(data, size);
    json quick;
    if (!engine::ReadQuickJson(text, quick))
        return 0;
    json full;
    try {
        full = json::parse(text.begin(), text.end());
    } catch (const json::exception&) {
        fuzz::Broken("the quick reader took a document nlohmann refuses");
    }
    if (!SameJson(quick, full))
        fuzz::Broken("the quick reader read a document differently from nlohmann");
    return 0;
}
