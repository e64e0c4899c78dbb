/*
 * Reads JSON text into an nlohmann document in one forward pass by recursive descent.
 * ReadQuickJson runs a Reader over the text; Value picks the reading method by the first
 * character, and objects and arrays call back into it for what they hold. The methods share one
 * cursor, left just past what was read on success. A false return at any level ends the whole
 * read, and the cursor is not put back.
 */
#include "engine/assets/QuickJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {
namespace {

using nlohmann::json;

// Holds a view and no copy, so the text must outlive it. One Reader serves one read, as nothing
// moves the cursor back. The cursor is checked against m_end before it is read, so the text needs
// no terminating zero.
class Reader {
public:
    explicit Reader(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    // Just white space may follow the value: `1 2` reads the 1, then fails because the cursor
    // stops at the 2. Empty text fails in Value.
    bool Document(json& out) {
        SkipSpace();
        if (!Value(out, 0))
            return false;
        SkipSpace();
        return m_at == m_end;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace() {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    // The end test here lets Object, Array, String and Number use their first character unchecked.
    // `depth` counts the containers around this value.
    bool Value(json& out, int depth) {
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '{':
            return Object(out, depth + 1);
        case '[':
            return Array(out, depth + 1);
        case '"': {
            std::string text;
            if (!String(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            return Literal("true", out, true);
        case 'f':
            return Literal("false", out, false);
        case 'n':
            return Literal("null", out, nullptr);
        // Number refuses anything that is not a digit after an optional minus, so stray characters
        // end here too; `[1,]` fails this way at the `]`.
        default:
            return Number(out);
        }
    }

    // The length is compared first so that the view cannot run past the text. What follows the
    // word is not looked at: `truex` passes here, and the caller refuses the `x`.
    template <class T> bool Literal(std::string_view word, json& out, T value) {
        if (static_cast<size_t>(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        out = value;
        return true;
    }

    bool Object(json& out, int depth) {
        // The outermost container has depth 1, so 512 levels are read and the 513th is refused
        // before it can recurse further.
        if (depth > QUICK_JSON_MAX_DEPTH)
            return false;
        ++m_at;
        out = json::object();
        json::object_t& object = out.get_ref<json::object_t&>();
        SkipSpace();
        if (m_at < m_end && *m_at == '}') {
            ++m_at;
            return true;
        }
        for (;;) {
            // Reached at the first key and again after a comma, so `{"a":1,}` is refused at the
            // brace.
            if (m_at == m_end || *m_at != '"')
                return false;
            std::string key;
            if (!String(key))
                return false;
            SkipSpace();
            if (m_at == m_end || *m_at != ':')
                return false;
            ++m_at;
            SkipSpace();
            // A repeated key keeps its last value, as nlohmann's reader does.
            if (!Value(object[std::move(key)], depth))
                return false;
            SkipSpace();
            if (m_at == m_end)
                return false;
            if (*m_at == '}') {
                ++m_at;
                return true;
            }
            if (*m_at++ != ',')
                return false;
            SkipSpace();
        }
    }

    bool Array(json& out, int depth) {
        if (depth > QUICK_JSON_MAX_DEPTH)
            return false;
        ++m_at;
        out = json::array();
        json::array_t& array = out.get_ref<json::array_t&>();
        SkipSpace();
        if (m_at < m_end && *m_at == ']') {
            ++m_at;
            return true;
        }
        for (;;) {
            // The element is made first and read in place. The reference from back() holds through
            // the nested read, which grows the element's contents and not this array.
            array.emplace_back();
            if (!Value(array.back(), depth))
                return false;
            SkipSpace();
            if (m_at == m_end)
                return false;
            if (*m_at == ']') {
                ++m_at;
                return true;
            }
            if (*m_at++ != ',')
                return false;
            SkipSpace();
        }
    }

    // From the opening quote to past the closing one.
    bool String(std::string& out) {
        ++m_at;
        const char* run = m_at; // plain characters not yet copied
        for (;;) {
            if (m_at == m_end)
                return false;
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '"') {
                out.append(run, m_at);
                ++m_at;
                return true;
            }
            if (c == '\\') {
                // The plain run is copied before the escape adds its character, then starts again
                // after it: `ab\ncd` is appended as `ab`, a line feed and `cd`.
                out.append(run, m_at);
                if (!Escape(out))
                    return false;
                run = m_at;
                continue;
            }
            // Control characters are errors; text outside ASCII is left to nlohmann, which checks
            // that it is well-formed UTF-8.
            if (c < 0x20 || c >= 0x80)
                return false;
            ++m_at;
        }
    }

    bool Escape(std::string& out) {
        ++m_at;
        if (m_at == m_end)
            return false;
        switch (*m_at++) {
        case '"':
            out += '"';
            return true;
        case '\\':
            out += '\\';
            return true;
        case '/':
            out += '/';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            return Unicode(out);
        default:
            return false;
        }
    }

    bool Hex4(uint32_t& value) {
        // One test covers all four digits, so the loop reads unchecked. `00e9` gives 0, 0, 14,
        // then 14 * 16 + 9 = 233.
        if (m_end - m_at < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_at++;
            uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
            value = value * 16 + digit;
        }
        return true;
    }

    // After "\u": one code point, a surrogate pair as one, written as UTF-8.
    bool Unicode(std::string& out) {
        uint32_t code;
        if (!Hex4(code))
            return false;
        if (code >= 0xDC00 && code <= 0xDFFF)
            return false; // a low surrogate alone
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                return false;
            m_at += 2;
            uint32_t low;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            // Each half carries ten bits, counted from 0x10000: D83D and DE00 give 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        // The first byte's high bits tell the length, and later bytes carry six bits each. 233
        // takes two: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // JSON's number grammar; whole numbers are signed when negative and unsigned otherwise, and a
    // whole number past 64 bits is read as a double, as nlohmann does.
    bool Number(json& out) {
        // Kept so that the whole token, sign included, can be converted once its end is known. The
        // grammar is checked by hand because from_chars also takes forms JSON forbids, such as
        // `01`.
        const char* start = m_at;
        const bool negative = *m_at == '-';
        if (negative)
            ++m_at;
        if (m_at == m_end || !IsDigit(*m_at))
            return false;
        // A leading zero ends the integer part: in `01` the cursor stops at the 1, which the
        // caller refuses.
        if (*m_at == '0')
            ++m_at;
        else
            while (m_at < m_end && IsDigit(*m_at))
                ++m_at;
        bool whole = true;
        if (m_at < m_end && *m_at == '.') {
            whole = false;
            if (++m_at == m_end || !IsDigit(*m_at))
                return false;
            while (m_at < m_end && IsDigit(*m_at))
                ++m_at;
        }
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
            whole = false;
            if (++m_at < m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (m_at == m_end || !IsDigit(*m_at))
                return false;
            while (m_at < m_end && IsDigit(*m_at))
                ++m_at;
        }
        // A whole number that does not fit falls through to the double below: 18446744073709551615
        // stays unsigned, 18446744073709551616 becomes a double.
        if (whole) {
            if (negative) {
                int64_t value;
                if (const auto r = std::from_chars(start, m_at, value);
                    r.ec == std::errc() && r.ptr == m_at) {
                    out = value;
                    return true;
                }
            } else {
                uint64_t value;
                if (const auto r = std::from_chars(start, m_at, value);
                    r.ec == std::errc() && r.ptr == m_at) {
                    out = value;
                    return true;
                }
            }
        }
        // Out of range (past the double's range, or below its smallest) is left to nlohmann.
        double value;
        const auto r = std::from_chars(start, m_at, value);
        if (r.ec != std::errc() || r.ptr != m_at || !std::isfinite(value))
            return false;
        out = value;
        return true;
    }

    const char* m_at;
    const char* m_end;
};

} // namespace

bool ReadQuickJson(std::string_view text, nlohmann::json& out) {
    Reader reader(text);
    // Read into a local and moved out on success, so a refusal leaves `out` as it was.
    json document;
    if (!reader.Document(document))
        return false;
    out = std::move(document);
    return true;
}

} // namespace engine
