// Alternatives in a template: a node marked "variants" builds only the child asked for.
#include "TemplateFixture.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

using namespace engine;
using template_test::TemplateFixture;

namespace {

std::vector<std::string> ChildNames(const Node* node) {
    std::vector<std::string> names;
    for (size_t i = 0; node && i < node->ChildCount(); ++i)
        names.push_back(node->Child(i)->Name());
    return names;
}

class TemplateVariantTest : public TemplateFixture {
protected:
    void SetUp() override {
        // A crown in three looks beside a part every look shares; the stump's looks come from an
        // include, so the choice must reach into included templates too.
        Write("Prefab/Stump.json", R"({"name": "StumpRoot", "variants": true, "children": [
            {"name": "Pine", "components": [{"type": "MeshRenderer", "primitive": "box"}]},
            {"name": "Oak", "components": [{"type": "MeshRenderer", "primitive": "box"}]}]})");
        Write("Prefab/Tree.json", R"({"name": "Tree", "children": [
            {"name": "crown", "variants": true, "children": [
                {"name": "Pine", "components": [{"type": "MeshRenderer", "primitive": "cone"}]},
                {"name": "Oak", "active": false, "components": [{"type": "MeshRenderer", "primitive": "sphere"}]},
                {"name": "Birch", "children": [{"name": "band"}]}]},
            {"name": "stump", "include": "Prefab/Stump"},
            {"name": "shadow", "children": [{"name": "Pine"}, {"name": "Oak"}]}]})");
    }
    std::shared_ptr<const Template> Tree() { return store.Load("Prefab/Tree.json"); }
};

TEST_F(TemplateVariantTest, OnlyTheChosenAlternativeIsBuilt) {
    struct Case {
        const char* variant;
        std::vector<std::string> crown, stump;
    };
    const std::vector<Case> cases = {
        {"", {"Pine", "Oak", "Birch"}, {"Pine", "Oak"}}, // no choice: every alternative
        {"Oak", {"Oak"}, {"Oak"}},
        {"Birch", {"Birch"}, {"Pine"}}, // the stump has no Birch: its first child stands in
        {"Maple", {"Pine"}, {"Pine"}},  // a look no node has: the first child of each
    };
    const std::shared_ptr<const Template> tree = Tree();
    ASSERT_NE(tree, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("variant '") + c.variant + "'");
        Node* built = store.Instantiate(*tree, c.variant, nullptr);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(ChildNames(built->Find("crown")), c.crown);
        EXPECT_EQ(ChildNames(built->Find("stump")), c.stump);
        // A node not marked as alternatives keeps every child whatever the variant.
        EXPECT_EQ(ChildNames(built->Find("shadow")), (std::vector<std::string>{"Pine", "Oak"}));
        built->DestroyImmediate();
    }
}

TEST_F(TemplateVariantTest, TheChosenChildKeepsItsOwnFlagsAndParts) {
    Node* built = store.Instantiate(*Tree(), "Oak", nullptr);
    ASSERT_NE(built, nullptr);
    Node* oak = built->Find("crown/Oak");
    ASSERT_NE(oak, nullptr);
    EXPECT_FALSE(oak->ActiveSelf()) << "the template's active flag is kept";
    EXPECT_NE(oak->GetComponent<MeshRenderer>(), nullptr);
    Node* birch = store.Instantiate(*Tree(), "Birch", nullptr);
    ASSERT_NE(birch, nullptr);
    EXPECT_NE(birch->Find("crown/Birch/band"), nullptr) << "the chosen child's own children are built";
}

TEST_F(TemplateVariantTest, AVariantsFlagThatIsNotTrueOrFalseFailsTheTemplate) {
    LogCapture log;
    Write("Prefab/Bad.json", R"({"name": "Bad", "children": [{"name": "crown", "variants": "yes"}]})");
    EXPECT_EQ(store.Instantiate("Prefab/Bad.json"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Prefab/Bad.json: Bad/crown: 'variants' must be true or false"), 1u);
    EXPECT_EQ(SceneNodes(), 0u);
}

} // namespace
