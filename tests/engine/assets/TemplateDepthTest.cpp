// Templates nested deeper than any real one are refused with a clear error, not a blown stack.

#include "engine/assets/Template.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each level opens an object and an array, so it adds two to the nesting, and the leaf adds one
// more. A depth of 2 gives n, n and leaf with five brackets open at the deepest point. The callers
// divide the bound by two for this reason.
std::string NestedNodes(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += "{\"name\":\"n\",\"children\":[";
    text += "{\"name\":\"leaf\"}";
    for (size_t i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

// Here the depth lies in a component's value and not in the node tree. The type "T" needs no
// registration, because the template is parsed and never instantiated.
std::string NestedField(size_t depth) {
    return "{\"name\":\"a\",\"components\":[{\"type\":\"T\",\"v\":" + std::string(depth, '[') +
           std::string(depth, ']') + "}]}";
}

TEST(TemplateDepthTest, NestingPastTheBoundIsAnErrorNamingIt) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The case just past the bound opens 2 * (MAX / 2 + 1) + 1 brackets, a few over the limit. The
    // unclosed texts are not valid JSON either, and a second brace straight after the first is
    // already a syntax error, yet the depth error is the one expected.
    const Case cases[] = {
        {"nodes 100000 deep", NestedNodes(100000)},
        {"nodes just past the bound", NestedNodes(engine::MAX_TEMPLATE_DEPTH / 2 + 1)},
        {"a field 1000000 deep", NestedField(1000000)},
        {"unclosed brackets", std::string(1000000, '[')},
        {"unclosed objects", std::string(300000, '{') + "\"a\":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(engine::ParseTemplate("deep.json", c.text, error), nullptr);
        EXPECT_NE(error.find("deep.json"), std::string::npos) << error;
        // The message has to state the limit itself, so it is built from the constant and follows
        // a change of the bound.
        EXPECT_NE(error.find("nested deeper than " + std::to_string(engine::MAX_TEMPLATE_DEPTH)),
                  std::string::npos)
            << error.substr(0, 300);
    }
}

// Two levels below half the bound, the deepest point has 2 * (MAX / 2 - 2) + 1 brackets open,
// which is still within it.
TEST(TemplateDepthTest, DeepButBoundedTemplatesLoad) {
    std::string error;
    const auto deep =
        engine::ParseTemplate("ok.json", NestedNodes(engine::MAX_TEMPLATE_DEPTH / 2 - 2), error);
    ASSERT_NE(deep, nullptr) << error;
    size_t depth = 0;
    // The walk follows first children in a loop down to the leaf, which has none. It counts the
    // steps and so shows that no level was dropped.
    for (const engine::TemplateNode* node = &deep->root; !node->children.empty(); node = &node->children[0])
        ++depth;
    EXPECT_EQ(depth, engine::MAX_TEMPLATE_DEPTH / 2 - 2);
    // Brackets inside texts are no nesting.
    const std::string text =
        "{\"name\":\"a\",\"tag\":\"" + std::string(5000, '[') + "\\\"" + std::string(5000, '{') + "\"}";
    // The tag holds an escaped quote between its two runs of brackets. A scan that took that quote
    // for the end of the text would count the 5000 braces after it as nesting.
    EXPECT_NE(engine::ParseTemplate("text.json", text, error), nullptr) << error;
}

} // namespace

namespace {

// Well-formed JSON the template reader cannot take is an error naming the file, not a crash.
TEST(TemplateDepthTest, NumbersPastTheirRangeAreErrors) {
    // The first number is too large even for a double. The other two fit a double but not a float,
    // whose limit is about 3.4e38, so the range has to be checked again when they are narrowed.
    const char* cases[] = {
        "{\"name\":\"a\",\"tag\":1e999999}",
        "{\"name\":\"a\",\"position\":[1e300,0,0]}",
        "{\"name\":\"a\",\"scale\":-1e39}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_EQ(engine::ParseTemplate("big.json", text, error), nullptr);
        EXPECT_NE(error.find("big.json"), std::string::npos) << error;
    }
}

} // namespace
