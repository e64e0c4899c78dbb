/*
 * Renders event values as the text that goes into event ids. EventValueText picks the format by
 * stored type, and vectors reuse the float format for their parts.
 */
#include "services/OstrelGames/EventTypes.h"

#include "save/SaveFormat.h"

#include <charconv>
#include <initializer_list>

namespace OstrelGames::Bundles::Internal {

namespace {

// 64 bytes hold the longest 64-bit integer and shortest-form float, so the error code is not
// checked. to_chars writes no terminator, hence the end pointer.
template <class T> std::string ToChars(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FloatText(float value);

// "(x, y)" / "(x, y, z)", built by appends (GCC 12 misreads "(" + std::string in release builds).
std::string VectorText(std::initializer_list<float> parts) {
    std::string text(1, '(');
    bool first = true;
    for (float part : parts) {
        if (!first)
            text += ", ";
        first = false;
        text += FloatText(part);
    }
    text += ')';
    return text;
}

std::string FloatText(float value) {
    // Infinity minus itself is NaN, which differs from 0, while a finite value gives exactly 0.
    if (value != value || value - value != 0) // NaN or infinite: the same names as the save uses
        return SaveFormat::FormatGeneral(static_cast<double>(value));
    // 0.1f gives "0.1"; widened to double and printed with 15 digits it would read
    // 0.100000001490116.
    return ToChars(value);
}

} // namespace

// Types are matched exactly, so a bool is not taken for an integer. An enum shows its number, the
// vector (1, 2.5, 0) gives "(1, 2.5, 0)", and a type not listed gives "object".
std::string EventValueText(const MsgValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
                return ToChars(v);
            else if constexpr (std::is_same_v<T, double>)
                return SaveFormat::FormatGeneral(v);
            else if constexpr (std::is_same_v<T, float>)
                return FloatText(v);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, MsgEnum>)
                return ToChars(v.value);
            else if constexpr (std::is_same_v<T, glm::vec2>)
                return VectorText({v.x, v.y});
            else if constexpr (std::is_same_v<T, glm::vec3>)
                return VectorText({v.x, v.y, v.z});
            else
                return "object";
        },
        value.Raw());
}

} // namespace OstrelGames::Bundles::Internal
