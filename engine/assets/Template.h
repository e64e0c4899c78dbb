#pragma once
// A parsed template: a tree of node descriptions read from JSON (format in assets/README.md).

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TemplateComponent {
    std::string type;
    nlohmann::json fields; // the component's whole object, "type" included
};

struct TemplateNode {
    std::string name;
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f}; // Euler degrees, as Node::SetLocalEulerAngles takes them
    glm::vec3 scale{1.0f};
    bool hasRect = false;
    nlohmann::json rect; // kept raw for the UI toolkit's rect handler
    // Another template whose root is merged into this node when it is built: its components and
    // children are added here (its children before this node's own); this node keeps its name,
    // transform, active flag, tag and layer.
    std::string include;
    // Its children are alternatives of one part (a crown per world look): an instance built for a
    // variant gets only the child of that name, or the first child when none has it.
    bool variants = false;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

struct Template {
    std::string path; // as loaded, for messages
    TemplateNode root;
};

// Parses template text. On failure returns null and sets `error` to a message that names the file
// and the place: the line and column of a JSON syntax error, or the node path of a bad value.
// How deep brackets may nest in a template file: real ones stay under 20; past this the parse
// and everything that walks the tree would risk the stack.
inline constexpr size_t MAX_TEMPLATE_DEPTH = 128;

std::shared_ptr<const Template> ParseTemplate(std::string_view path, std::string_view text,
                                              std::string& error);

// A parsed template never changes while it lives, so the address of a JSON value inside it names
// that value until the template is freed. The count of parsed templates freed so far tells a cache
// keyed by such addresses whether one may have been reused.
uint64_t ParsedTemplatesFreed();

// Set while component factories read the fields of a template from ParseTemplate (the store's
// builder sets it; fields handed over any other way are not known to be stable).
class ParsedFieldsScope {
public:
    explicit ParsedFieldsScope(bool parsed) : m_previous(s_active) { s_active = parsed; }
    ~ParsedFieldsScope() { s_active = m_previous; }
    ParsedFieldsScope(const ParsedFieldsScope&) = delete;
    ParsedFieldsScope& operator=(const ParsedFieldsScope&) = delete;
    static bool Active() { return s_active; }

private:
    bool m_previous;
    static inline thread_local bool s_active = false;
};

} // namespace engine
