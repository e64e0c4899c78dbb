#include "services/AdType.h"

#include <charconv>

namespace {

struct AdTypeEntry {
    const char* name;
    AdType value;
};

constexpr AdTypeEntry AD_TYPE_ENTRIES[] = {
#define FF_AD_TYPE_ENTRY(name, value) {#name, AdType::name},
    FF_AD_TYPES(FF_AD_TYPE_ENTRY)
#undef FF_AD_TYPE_ENTRY
};

} // namespace

const char* EnumName(AdType type) {
    for (const auto& entry : AD_TYPE_ENTRIES)
        if (entry.value == type)
            return entry.name;
    // Only a cast from a bad number gets here; a stable key beats an empty one.
    static thread_local char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<int>(type)).ptr;
    *end = '\0';
    return buffer;
}

std::optional<AdType> ParseAdType(std::string_view name) {
    for (const auto& entry : AD_TYPE_ENTRIES)
        if (name == entry.name)
            return entry.value;
    return std::nullopt;
}
