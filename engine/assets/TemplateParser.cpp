/*
 * Turns template text into a tree of TemplateNodes in three steps: a scan that refuses deep
 * nesting, a JSON read that tries ReadQuickJson before nlohmann, and a walk by Parser that checks
 * the values and moves the bulky ones into the tree. The first bad value stops the walk and
 * becomes the error message, while unknown keys are gathered as warnings and logged once the walk
 * succeeds. The templates made here share one counter, raised as each is freed, for caches keyed
 * by addresses inside them.
 */
#include "engine/assets/Template.h"

#include "engine/assets/QuickJson.h"
#include "engine/core/Log.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

using nlohmann::json;

// The longest 64-bit value has 20 digits, so the buffer suffices and the error code is not looked
// at. to_chars writes no terminating zero, hence the end pointer.
std::string Number(size_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The parser reports a byte offset (1-based: the byte it stopped at); people want line and column.
std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + Number(line) + ", column " + Number(column);
}

// The byte past which brackets nest deeper than MAX_TEMPLATE_DEPTH (outside texts), or npos.
size_t TooDeepAt(std::string_view text) {
    // Both kinds of bracket share one count and are not matched against each other; a mismatch is
    // left to the JSON read.
    size_t depth = 0;
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            // Steps over the escaped character, so that `\"` does not end the text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // 128 open brackets pass; the index of the 129th is returned.
            if (++depth > MAX_TEMPLATE_DEPTH)
                return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth test above keeps a stray closer from wrapping the unsigned count round to
            // a huge value.
            --depth;
        }
    }
    return std::string_view::npos;
}

// Serves one document and keeps its error and warnings until the caller fetches them. The path is
// held as a view and must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view path) : m_path(path) {}

    // Takes the components' and the rect's fields out of `j` rather than copying them: the parsed
    // document is thrown away afterwards, and copying every field was a good part of a parse.
    bool ParseNode(json& j, TemplateNode& out, const std::string& parentPath) {
        if (!j.is_object())
            return Fail(parentPath.empty() ? "<root>" : parentPath + "/?", "a node must be an object");
        // Read ahead of the loop, which goes in key order: 'active' and 'children' come before
        // 'name', yet their messages need the node's path.
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            return Fail(parentPath.empty() ? "<root>" : parentPath + "/?", "'name' must be a non-empty text");
        out.name = name->get<std::string>();
        const std::string here = parentPath.empty() ? out.name : parentPath + "/" + out.name;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            json& v = it.value();
            if (key == "name") {
                continue;
            } else if (key == "active") {
                if (!v.is_boolean())
                    return Fail(here, "'active' must be true or false");
                out.active = v.get<bool>();
            } else if (key == "tag") {
                if (!v.is_string())
                    return Fail(here, "'tag' must be a text");
                out.tag = v.get<std::string>();
            } else if (key == "layer") {
                // A number written with a fraction or exponent is held as a double, so `2.0` is
                // refused here.
                if (!v.is_number_integer())
                    return Fail(here, "'layer' must be a whole number");
                out.layer = v.get<int>();
            } else if (key == "position" || key == "rotation" || key == "scale") {
                glm::vec3& target = key == "position"   ? out.position
                                    : key == "rotation" ? out.rotation
                                                        : out.scale;
                // A single number scales all three axes: 2 becomes (2, 2, 2). Position and
                // rotation must be arrays.
                if (key == "scale" && v.is_number()) {
                    if (!FitsFloat(v))
                        return Fail(here, "'scale' is out of range");
                    target = glm::vec3(v.get<float>());
                } else if (!Vec3(v, target)) {
                    return Fail(here, "'" + key + "' must be an array of 3 numbers");
                }
            } else if (key == "include") {
                if (!v.is_string() || v.get_ref<const std::string&>().empty())
                    return Fail(here, "'include' must be a non-empty template path");
                out.include = v.get<std::string>();
            } else if (key == "variants") {
                if (!v.is_boolean())
                    return Fail(here, "'variants' must be true or false");
                out.variants = v.get<bool>();
            } else if (key == "rect") {
                if (!v.is_object())
                    return Fail(here, "'rect' must be an object");
                out.hasRect = true;
                // The move leaves a null under the key and does not erase it, so the iteration
                // over `j` goes on undisturbed.
                out.rect = std::move(v);
            } else if (key == "components") {
                if (!v.is_array())
                    return Fail(here, "'components' must be an array");
                out.components.reserve(v.size());
                for (json& c : v) {
                    auto type = c.is_object() ? c.find("type") : c.end();
                    if (!c.is_object() || type == c.end() || !type->is_string())
                        return Fail(here, "each component must be an object with a text 'type'");
                    // Copied before `c` is moved, because `type` points into `c`, and copied so
                    // that the fields keep their "type".
                    std::string typeName = type->get<std::string>();
                    out.components.push_back({std::move(typeName), std::move(c)});
                }
            } else if (key == "children") {
                if (!v.is_array())
                    return Fail(here, "'children' must be an array");
                // Sized once so that each child is filled in place, in file order. A level of
                // children costs two brackets, so the 128 allowed keep this recursion to 64 nodes
                // deep.
                out.children.resize(v.size());
                for (size_t i = 0; i < v.size(); ++i)
                    if (!ParseNode(v[i], out.children[i], here))
                        return false;
            } else {
                m_warnings.push_back(std::string(m_path) + ": " + here + ": unknown key '" + key +
                                     "' ignored");
            }
        }
        return true;
    }

    const std::string& Error() const { return m_error; }
    const std::vector<std::string>& Warnings() const { return m_warnings; }

private:
    // Converting a double past the float range is undefined; such a number is refused.
    static bool FitsFloat(const json& v) {
        const double d = v.get<double>();
        // 1e39 is a finite double but lies past the largest float, about 3.4e38, so it is refused.
        return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
    }

    // On failure `out` may already hold the first numbers; ParseNode then fails as well, and the
    // half-filled tree is dropped.
    static bool Vec3(const json& v, glm::vec3& out) {
        if (!v.is_array() || v.size() != 3)
            return false;
        for (size_t i = 0; i < 3; ++i) {
            if (!v[i].is_number() || !FitsFloat(v[i]))
                return false;
            out[static_cast<int>(i)] = v[i].get<float>();
        }
        return true;
    }

    // Returns false so that a caller can record the message and leave in one statement.
    bool Fail(const std::string& where, const std::string& what) {
        m_error = std::string(m_path) + ": " + where + ": " + what;
        return false;
    }

    std::string_view m_path;
    std::string m_error;
    std::vector<std::string> m_warnings;
};

// Atomic because a template is freed on whichever thread drops its last reference.
std::atomic<uint64_t> s_parsedFreed{0};

} // namespace

uint64_t ParsedTemplatesFreed() {
    return s_parsedFreed.load(std::memory_order_relaxed);
}

std::shared_ptr<const Template> ParseTemplate(std::string_view path, std::string_view text,
                                              std::string& error) {
    // Runs before the JSON read, since the later steps recurse with the nesting. `at` is an index
    // from 0 and LineAndColumn takes a byte counted from 1, hence the + 1.
    if (const size_t at = TooDeepAt(text); at != std::string_view::npos) {
        error = std::string(path) + ": nested deeper than " + Number(MAX_TEMPLATE_DEPTH) + " levels at " +
                LineAndColumn(text, at + 1);
        return nullptr;
    }
    json document;
    try {
        if (!ReadQuickJson(text, document))
            document = json::parse(text.begin(), text.end()); // the judge of errors and their place
    } catch (const json::parse_error& e) {
        error = std::string(path) + ": JSON syntax error at " + LineAndColumn(text, e.byte) + " (byte " +
                Number(e.byte) + "): " + e.what();
        return nullptr;
    } catch (const json::exception& e) {
        // Well-formed but unreadable, such as a number past the range of a double.
        error = std::string(path) + ": unreadable JSON: " + e.what();
        return nullptr;
    }
    // Counted when freed: see ParsedTemplatesFreed.
    std::shared_ptr<Template> result(new Template, [](Template* freed) {
        // Raised before the delete, so by the time the memory can be reused the count has already
        // moved on.
        s_parsedFreed.fetch_add(1, std::memory_order_relaxed);
        delete freed;
    });
    result->path = std::string(path);
    Parser parser(path);
    // A failure here drops `result`, so a template that was never handed out is counted as freed
    // too.
    if (!parser.ParseNode(document, result->root, "")) {
        error = parser.Error();
        return nullptr;
    }
    for (const std::string& warning : parser.Warnings())
        Log::Warning(warning);
    return result;
}

} // namespace engine
