/*
 * Turns a component's JSON object into typed values while tracking which keys were asked for. The
 * Read functions go through Get, which marks the key as used, then check kind and range and write
 * the target only once the value has passed. Failures gather in one error text where the first
 * wins, so a caller can go on reading without testing each result. Finish or Result comes last,
 * since it warns about keys still unmarked at that moment. A separate per-thread chain of
 * FieldPlace scopes supplies the prefix of those warnings.
 */
#include "engine/assets/FieldReader.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace engine {
namespace {

// Innermost live FieldPlace on this thread; each place remembers the one before it, so the scopes
// form a stack without any allocation.
thread_local const FieldPlace* t_place = nullptr;

std::string Quoted(std::string_view key) {
    std::string text;
    text.reserve(key.size() + 2);
    text.push_back('\'');
    text.append(key);
    text.push_back('\'');
    return text;
}

// Two hex digits as 0..1.
bool HexByte(std::string_view text, float& out) {
    unsigned value = 0;
    // from_chars may stop early, so the end pointer is checked too: "4G" parses as 4 but stops
    // after one character and is refused. "80" gives 128 / 255, about 0.502.
    const auto result = std::from_chars(text.data(), text.data() + 2, value, 16);
    if (result.ec != std::errc() || result.ptr != text.data() + 2)
        return false;
    out = static_cast<float>(value) / 255.0f;
    return true;
}

// The shortest text of a float bound ("0.0001", not the double digits of its binary value).
std::string FloatText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return FormatShortest(value);
    return std::string(buffer, result.ptr);
}

} // namespace

FieldPlace::FieldPlace(std::string place) : m_owned(std::move(place)), m_previous(t_place) {
    // The piece is a view into this object's own string, which stays valid because a FieldPlace
    // cannot be copied.
    m_pieces[0] = m_owned;
    m_count = 1;
    t_place = this;
}

FieldPlace::FieldPlace(std::initializer_list<std::string_view> pieces) : m_previous(t_place) {
    if (pieces.size() > MAX_PIECES) { // more than the slots hold: joined at once
        for (std::string_view piece : pieces)
            m_owned.append(piece);
        // The view is taken only after the last append, as a growing string may move its buffer
        // and leave an earlier view dangling.
        m_pieces[m_count++] = m_owned;
    } else {
        for (std::string_view piece : pieces)
            m_pieces[m_count++] = piece;
    }
    t_place = this;
}

FieldPlace::~FieldPlace() {
    // Restores the outer place, so places on one thread must end in the reverse order of their
    // creation, as local variables do.
    t_place = m_previous;
}

const std::string& FieldPlace::Current() {
    // The buffer is reused: the returned reference holds its text only until the next call on the
    // same thread, and is empty when no place is set.
    thread_local std::string text;
    text.clear();
    if (t_place)
        for (size_t i = 0; i < t_place->m_count; ++i)
            text.append(t_place->m_pieces[i]);
    return text;
}

FieldReader::FieldReader(const nlohmann::json& fields) : m_fields(fields) {
    if (!m_fields.is_object())
        m_error = "the fields must be an object";
    else if (auto type = m_fields.find("type"); type != m_fields.end())
        m_used.push_back(&type.key());
}

bool FieldReader::Has(std::string_view key) const {
    return m_fields.is_object() && m_fields.find(key) != m_fields.end();
}

const nlohmann::json* FieldReader::Get(std::string_view key) {
    if (!m_fields.is_object())
        return nullptr;
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return nullptr;
    // Keys are compared by address, so the JSON object must outlive the reader and stay unchanged.
    // A key read twice is stored once; a duplicate would let AllRead reach the full count while
    // another field was still unread.
    if (std::find(m_used.begin(), m_used.end(), &it.key()) == m_used.end())
        m_used.push_back(&it.key());
    return &*it;
}

void FieldReader::Fail(std::string_view key, std::string_view what) {
    if (m_error.empty())
        m_error = Quoted(key) + " " + std::string(what);
}

bool FieldReader::Read(std::string_view key, bool& out) {
    const nlohmann::json* v = Get(key);
    if (!v)
        return false;
    if (!v->is_boolean()) {
        Fail(key, "must be true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool FieldReader::Read(std::string_view key, int& out) {
    return Read(key, out, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

bool FieldReader::Read(std::string_view key, int& out, int min, int max) {
    const nlohmann::json* v = Get(key);
    if (!v)
        return false;
    // A number written with a fraction or exponent, such as 3.0, is stored as floating point and
    // is refused here.
    if (!v->is_number_integer()) {
        Fail(key, "must be a whole number");
        return false;
    }
    // Unsigned values above the int64 range cannot be in range either.
    const bool isHugeUnsigned =
        v->is_number_unsigned() &&
        v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // Converting such a value directly would wrap: 18446744073709551615 would become -1 and could
    // pass the range check. Pinned to the int64 maximum, it lies above every int bound and fails.
    const int64_t value = isHugeUnsigned ? std::numeric_limits<int64_t>::max() : v->get<int64_t>();
    if (value < min || value > max) {
        if (max == std::numeric_limits<int>::max())
            Fail(key, "must be at least " + FormatShortest(min));
        else
            Fail(key, "must be between " + FormatShortest(min) + " and " + FormatShortest(max));
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool FieldReader::Number(std::string_view key, const nlohmann::json*& value) {
    value = Get(key);
    if (!value)
        return false;
    if (!value->is_number()) {
        Fail(key, "must be a number");
        return false;
    }
    return true;
}

bool FieldReader::Read(std::string_view key, float& out) {
    const nlohmann::json* v = nullptr;
    if (!Number(key, v))
        return false;
    out = v->get<float>();
    return true;
}

bool FieldReader::Read(std::string_view key, float& out, float min, float max) {
    const nlohmann::json* v = nullptr;
    if (!Number(key, v))
        return false;
    const float value = v->get<float>();
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // refused as well.
    if (!(value >= min && value <= max)) {
        std::string range;
        if (max == std::numeric_limits<float>::max())
            range = "at least " + FloatText(min);
        else
            range = "between " + FloatText(min) + " and " + FloatText(max);
        Fail(key, "must be " + range);
        return false;
    }
    out = value;
    return true;
}

bool FieldReader::Read(std::string_view key, std::string& out) {
    const nlohmann::json* v = Get(key);
    if (!v)
        return false;
    if (!v->is_string()) {
        Fail(key, "must be a text");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool FieldReader::Vector(std::string_view key, float* out, size_t count) {
    const nlohmann::json* v = Get(key);
    if (!v)
        return false;
    bool good = v->is_array() && v->size() == count;
    // All elements are checked before the first is copied, so a bad one cannot leave the output
    // half written.
    for (size_t i = 0; good && i < count; ++i)
        good = (*v)[i].is_number();
    if (!good) {
        Fail(key, "must be an array of " + FormatShortest(static_cast<double>(count)) + " numbers");
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = (*v)[i].get<float>();
    return true;
}

bool FieldReader::Read(std::string_view key, glm::vec2& out) {
    // Read into a local first; the caller's vector keeps its default when the field is absent or
    // wrong.
    glm::vec2 v;
    if (!Vector(key, &v.x, 2))
        return false;
    out = v;
    return true;
}

bool FieldReader::Read(std::string_view key, glm::vec3& out) {
    glm::vec3 v;
    if (!Vector(key, &v.x, 3))
        return false;
    out = v;
    return true;
}

bool FieldReader::Read(std::string_view key, glm::vec4& out) {
    glm::vec4 v;
    if (!Vector(key, &v.x, 4))
        return false;
    out = v;
    return true;
}

bool FieldReader::ReadVec2OrNumber(std::string_view key, glm::vec2& out) {
    const nlohmann::json* v = Get(key);
    if (!v)
        return false;
    if (v->is_number()) {
        out = glm::vec2(v->get<float>());
        return true;
    }
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
        out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        return true;
    }
    Fail(key, "must be a number or an array of 2 numbers");
    return false;
}

bool FieldReader::ReadColor(std::string_view key, glm::vec4& out) {
    const nlohmann::json* v = Get(key);
    if (!v)
        return false;
    // Starting from ones leaves alpha at 1 when only three channels are given.
    glm::vec4 color(1.0f);
    bool good = false;
    if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        good = true;
        for (size_t i = 0; good && i < v->size(); ++i) {
            good = (*v)[i].is_number();
            if (good)
                color[static_cast<int>(i)] = (*v)[i].get<float>();
        }
    } else if (v->is_string()) {
        const std::string& text = v->get_ref<const std::string&>();
        good = text.size() == 7 || text.size() == 9;
        good = good && text[0] == '#';
        // Channel i starts at character 1 + 2 * i. "#FF8000" has 7 characters, so i runs over 0, 1
        // and 2 (offsets 1, 3, 5) and stops at offset 7; nine characters add alpha at offset 7.
        // The length check guarantees two digits for each channel.
        for (size_t i = 0; good && 1 + 2 * i < text.size(); ++i)
            good = HexByte(std::string_view(text).substr(1 + 2 * i, 2), color[static_cast<int>(i)]);
    }
    if (!good) {
        Fail(key, "must be a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"");
        return false;
    }
    out = color;
    return true;
}

bool FieldReader::EnumName(std::string_view key, const nlohmann::json* value, std::string& name) {
    // An absent field is no error: ReadEnum returns false and leaves its target alone.
    if (!value)
        return false;
    if (!value->is_string()) {
        Fail(key, "must be a name (text)");
        return false;
    }
    name = value->get<std::string>();
    return true;
}

bool FieldReader::SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string FieldReader::Finish() {
    // The place text is joined only when some field went unread, so the usual case costs one size
    // comparison.
    if (m_fields.is_object() && !AllRead()) {
        const std::string& place = FieldPlace::Current();
        for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
            if (std::find(m_used.begin(), m_used.end(), &it.key()) == m_used.end())
                Log::Warning((place.empty() ? std::string("fields") : place) + ": unknown field '" +
                             it.key() + "' ignored");
    }
    return m_error;
}

ComponentResult FieldReader::Result(Component* component) {
    std::string error = Finish();
    // On failure the link is not handed on, so it never runs for a component whose fields were
    // refused. On success it is moved out, which makes Result a call to make once.
    if (!error.empty())
        return ComponentResult::Fail(std::move(error));
    ComponentResult result = ComponentResult::Ok(component);
    result.link = std::move(m_link);
    return result;
}

} // namespace engine
