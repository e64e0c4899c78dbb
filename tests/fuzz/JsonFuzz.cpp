// The quick JSON reader on any bytes: whatever it takes, nlohmann takes too and reads the same
// document (the same kinds of values, the same doubles to the bit).

#include "FuzzTarget.h"

#include "engine/assets/QuickJson.h"

#include <cstring>

namespace {

using nlohmann::json;

bool Same(const json& a, const json& b) {
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !Same(it.value(), b.at(it.key())))
                return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i]))
                return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

} // namespace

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
    if (!Same(quick, full))
        fuzz::Broken("the quick reader read a document differently from nlohmann");
    return 0;
}
