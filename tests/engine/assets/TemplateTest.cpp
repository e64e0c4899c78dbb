/*
 * Checks the way from a template's text to nodes in the scene: parsing, caching, building the
 * tree, enabling its components, and clearing up after a failure. The tests write JSON into a
 * temporary assets folder and instantiate it through the store, which calls the factories held by
 * the registry. Two small components, Probe and Window, stand in for real ones and cover the two
 * ways of registering a type. Failures are judged by the error text, the log, and counts of nodes
 * and components taken before and after.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Records its lifecycle so the tests can tell when the tree was enabled.
struct Probe : Component {
    std::string label;
    float speed = 0.0f;
    // Once set it stays true, so it tells whether the component was ever enabled and not whether
    // it is enabled now.
    bool enabledOnce = false;
    bool parentActiveOnAwake = true;
    // The count is shared by all Probes and outlives each test, so the fixture sets it back to
    // zero.
    static inline int destroyed = 0;
    void OnEnable() override { enabledOnce = true; }
    void OnDestroy() override { ++destroyed; }
};

// This type reads its own fields. RegisterType hands them to ReadFields, where an empty result
// means success and any other text becomes the component's error.
struct Window : Component {
    std::string ReadFields(const nlohmann::json& fields) {
        if (!fields.contains("layer"))
            return "missing 'layer'";
        // The conversion throws if the value is not a number, and the layer then keeps its old
        // value.
        layer = fields["layer"].get<int>();
        return {};
    }
    // -1 shows that no layer was read.
    int layer = -1;
};

class TemplateTest : public ::testing::Test {
protected:
    // Types have to be registered before a template naming them is instantiated. The assets folder
    // is set here too, so that loads look in the test's own folder.
    TemplateTest() : store(registry) {
        Paths::SetAssetsDir(dir.Path());
        Probe::destroyed = 0;
        // The factory adds the component to the node before it reads the fields. When "speed" is
        // missing, the exception therefore leaves a Probe already attached, which the store has to
        // remove together with the tree.
        registry.Register("Probe", [](Node& node, const nlohmann::json& fields) {
            auto* p = node.AddComponent<Probe>();
            // The label is optional and falls back to an empty text, unlike the speed.
            p->label = fields.value("label", "");
            p->speed = fields.at("speed").get<float>(); // throws when missing: becomes the error text
            return ComponentResult::Ok(p);
        });
        registry.RegisterType<Window>("Window");
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir.Path() / relative).parent_path());
        std::ofstream(dir.Path() / relative) << text;
    }
    // Counts the nodes of the whole scene, roots included. Taken before and after a failed load,
    // it shows whether anything was left behind, even outside the intended parent.
    size_t SceneNodes() {
        size_t count = 0;
        for (size_t i = 0; i < engine.GetScene().RootCount(); ++i)
            count += 1 + Descendants(engine.GetScene().RootAt(i));
        return count;
    }
    // The node itself is not counted: one with two children, one of which has a child of its own,
    // gives 3.
    static size_t Descendants(const Node* n) {
        size_t count = 0;
        for (size_t i = 0; i < n->ChildCount(); ++i)
            count += 1 + Descendants(n->Child(i));
        return count;
    }

    // The store is built from the registry, so it must be declared after it. The folder comes
    // first and is therefore removed last.
    testing_support::TempDir dir;
    Engine engine;
    ComponentRegistry registry;
    TemplateStore store;
};

// The child "tree" differs from the root "Tree" in case alone, so a lookup has to mind the case.
// Scale appears both as a single number and as an array, and inactive nodes appear with and
// without a component.
const char* TREE = R"({
  "name": "Tree",
  "position": [1, 2, 3],
  "tag": "Tree",
  "children": [
    {"name": "tree", "rotation": [0, 90, 0], "scale": 2,
     "components": [{"type": "Probe", "label": "standing", "speed": 1.5}],
     "children": [{"name": "fx_machine", "active": false, "layer": 5,
                   "components": [{"type": "Probe", "speed": 2}]}]},
    {"name": "trunk", "active": false, "scale": [1, 0.5, 1]}
  ]
})";

} // namespace

TEST_F(TemplateTest, InstantiatesNestedChildrenWithTransformsAndComponents) {
    Write("Prefab/Tree.json", TREE);
    Node* parent = Node::Create("Tile");
    // Moving the parent makes local and world positions differ: the tree's x is 1 in the parent's
    // space and 100 + 1 = 101 in the world.
    parent->SetLocalPosition({100, 0, 0});
    Node* tree = store.Instantiate("Prefab/Tree", parent);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Parent(), parent);
    EXPECT_EQ(tree->Name(), "Tree");
    EXPECT_EQ(tree->Tag(), "Tree");
    EXPECT_EQ(tree->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(tree->Position(), glm::vec3(101, 2, 3));
    ASSERT_EQ(tree->ChildCount(), 2u);

    Node* standing = tree->Find("tree");
    ASSERT_NE(standing, nullptr);
    // A single number stands for the same scale on all three axes.
    EXPECT_EQ(standing->LocalScale(), glm::vec3(2.0f));
    EXPECT_NEAR(standing->LocalEulerAngles().y, 90.0f, 1e-3f);
    auto* probe = standing->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "standing");
    EXPECT_FLOAT_EQ(probe->speed, 1.5f);
    EXPECT_TRUE(probe->enabledOnce);

    Node* fx = tree->Find("tree/fx_machine");
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(fx->Layer(), 5);
    ASSERT_NE(fx->GetComponent<Probe>(), nullptr);
    // The component is built although its node is inactive, but it must not be enabled while the
    // node stays so.
    EXPECT_FALSE(fx->GetComponent<Probe>()->enabledOnce);
    Node* trunk = tree->Find("trunk");
    ASSERT_NE(trunk, nullptr);
    EXPECT_FALSE(trunk->ActiveSelf());
    EXPECT_EQ(trunk->LocalScale(), glm::vec3(1, 0.5f, 1));
}

TEST_F(TemplateTest, TemplatesAreParsedOnceAndEveryInstanceIsItsOwn) {
    Write("Prefab/Tree.json", TREE);
    Node* a = store.Instantiate("Prefab/Tree.json");
    Write("Prefab/Tree.json", "broken"); // a cached template is not read again
    // The name is given without its extension this time. It has to lead to the same cache entry,
    // or the broken text would be read and the load would fail.
    Node* b = store.Instantiate("Prefab/Tree");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(store.CachedCount(), 1u);
    EXPECT_NE(a->Find("tree")->GetComponent<Probe>(), b->Find("tree")->GetComponent<Probe>());
}

// A component may look for its children when it is enabled, so enabling has to wait until the
// children listed after it are built.
TEST_F(TemplateTest, ComponentsAreEnabledOnlyOnceTheWholeTreeStands) {
    bool childExistedAtEnable = false;
    // OnEnable calls the function without checking it, and an empty std::function throws. The
    // component must therefore not be enabled before the factory has set it.
    struct Watch : Component {
        std::function<void()> onEnable;
        void OnEnable() override { onEnable(); }
    };
    registry.Register("Watch", [&](Node& node, const nlohmann::json&) {
        auto* w = node.AddComponent<Watch>();
        // The flag is captured by reference, and the node as a pointer copied into the function,
        // because the factory's own parameter is gone by the time this runs.
        w->onEnable = [&childExistedAtEnable, n = &node] {
            childExistedAtEnable = n->Find("late") != nullptr;
        };
        return ComponentResult::Ok(w);
    });
    Write("ui/Win_Test.json", R"({"name": "Win_Test", "components": [{"type": "Watch"}],
                                  "children": [{"name": "late"}]})");
    ASSERT_NE(store.Instantiate("ui/Win_Test"), nullptr);
    EXPECT_TRUE(childExistedAtEnable);
}

struct FailureCase {
    const char* name;
    const char* text; // null: no file at all
    // A part of the message that must appear, not the whole of it, so cases can leave out details
    // such as the wording of a thrown exception.
    const char* expected;
};

class TemplateFailureTest : public TemplateTest, public ::testing::WithParamInterface<FailureCase> {};

// Whatever the fault, the caller gets a null node and a message, the log gets the same message
// once, and the scene is as it was.
TEST_P(TemplateFailureTest, FailsWithAMessageAndLeavesNothingInTheScene) {
    const FailureCase& c = GetParam();
    if (c.text)
        Write("Prefab/Tree.json", c.text);
    Node* holder = Node::Create("Holder");
    // Counted after the holder is made, so the holder is in both counts and only leftovers can
    // make them differ.
    const size_t before = SceneNodes();
    LogCapture log;
    std::string error;
    Node* made = store.Instantiate("Prefab/Tree.json", holder, &error);
    EXPECT_EQ(made, nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(log.Count(LogLevel::Error, c.expected), 1u);
    EXPECT_EQ(SceneNodes(), before);
    EXPECT_EQ(holder->ChildCount(), 0u);
    // A frame is run in case something was put off until then: the scene must still hold the same
    // nodes afterwards.
    engine.Frame(0.1);
    EXPECT_EQ(SceneNodes(), before);
}

// In BadJson the stray comma is the 16th character of the third line: two spaces, ten for the
// quoted key, a colon, a space and the bracket come before it. A node without a name shows as "?"
// in the path. The case names become part of the test names, so they must be made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Failures, TemplateFailureTest,
    ::testing::Values(
        FailureCase{"Missing", nullptr, "Prefab/Tree.json: template not found"},
        FailureCase{"BadJson", "{\n  \"name\": \"Tree\",\n  \"children\": [,]\n}",
                    "Prefab/Tree.json: JSON syntax error at line 3, column 16"},
        FailureCase{"Truncated", "{\"name\": \"Tree\"", "Prefab/Tree.json: JSON syntax error at line 1"},
        FailureCase{"UnknownComponent",
                    R"({"name": "Tree", "children": [{"name": "Trunk", "components": [{"type": "Foo"}]}]})",
                    "Prefab/Tree.json: Tree/Trunk: unknown component 'Foo'"},
        FailureCase{"BadValue", R"({"name": "Tree", "children": [{"name": "Trunk", "position": [1, 2]}]})",
                    "Prefab/Tree.json: Tree/Trunk: 'position' must be an array of 3 numbers"},
        FailureCase{"NamelessChild", R"({"name": "Tree", "children": [{"active": true}]})",
                    "Prefab/Tree.json: Tree/?: 'name' must be a non-empty text"},
        // The factory fails deep in the tree after other nodes and components were built.
        FailureCase{"FactoryThrows",
                    R"({"name": "Tree", "components": [{"type": "Probe", "speed": 1}],
                        "children": [{"name": "a", "children": [{"name": "b",
                        "components": [{"type": "Probe", "label": "no speed"}]}]}]})",
                    "Prefab/Tree.json: Tree/a/b: component 'Probe': "},
        FailureCase{"FactoryError",
                    R"({"name": "Tree", "children": [{"name": "Win", "components": [{"type": "Window"}]}]})",
                    "Prefab/Tree.json: Tree/Win: component 'Window': missing 'layer'"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

// The fault is in the last node, so there is a root and a complete sibling to undo as well.
TEST_F(TemplateTest, APartlyBuiltTreeIsDestroyedWithItsComponents) {
    Write("Prefab/Tree.json", R"({"name": "Tree", "components": [{"type": "Probe", "speed": 1}],
        "children": [{"name": "a", "components": [{"type": "Probe", "speed": 1}]},
                     {"name": "b", "components": [{"type": "Probe"}]}]})");
    const size_t liveBefore = engine.GetScene().LiveComponentCount();
    EXPECT_EQ(store.Instantiate("Prefab/Tree"), nullptr);
    // No frame has run since the call, so the tree must be destroyed before Instantiate returns.
    // The third Probe counts because its factory attaches it before it finds the speed missing.
    EXPECT_EQ(Probe::destroyed, 3); // the two finished Probes and the failing one
    EXPECT_EQ(engine.GetScene().LiveComponentCount(), liveBefore);
    EXPECT_EQ(engine.GetScene().Find("Tree"), nullptr);
}

TEST_F(TemplateTest, RectBlocksGoToTheRectHandlerAndUnknownKeysWarn) {
    nlohmann::json seen;
    // The handler answers with an error text, empty for success. It runs for any node with a
    // "rect" block and keeps just the one the test looks for.
    registry.SetRectHandler([&](Node& node, const nlohmann::json& rect) -> std::string {
        if (node.Name() == "btnClose")
            seen = rect;
        return {};
    });
    // The misspelt key stands beside the correct one, so the warning can be checked while the
    // children are still built.
    Write("ui/Win_Shop.json", R"({"name": "Win_Shop", "chidren": [],
        "children": [{"name": "Root", "children": [{"name": "btnClose",
        "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "size": [80, 80]}}]}]})");
    LogCapture log;
    Node* win = store.Instantiate("ui/Win_Shop");
    ASSERT_NE(win, nullptr);
    EXPECT_NE(win->Find("Root/btnClose"), nullptr);
    // If the handler was never called, the value is still null and the conversion throws, which
    // fails the test.
    EXPECT_EQ(seen["size"][0].get<int>(), 80);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ui/Win_Shop.json: Win_Shop: unknown key 'chidren' ignored"));
}

TEST_F(TemplateTest, RegisterTypeReadsFields) {
    Write("ui/Win_Tip.json", R"({"name": "Win_Tip", "components": [{"type": "Window", "layer": 3}]})");
    Node* win = store.Instantiate("ui/Win_Tip");
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->GetComponent<Window>(), nullptr);
    // The field reached the component through ReadFields, with no factory written for the type.
    EXPECT_EQ(win->GetComponent<Window>()->layer, 3);
}

// The first try finds no file. If that result were remembered, the second would fail as well,
// although the file has been written in between.
TEST_F(TemplateTest, FailedLoadsAreNotCached) {
    EXPECT_EQ(store.Instantiate("Prefab/Late"), nullptr);
    Write("Prefab/Late.json", R"({"name": "Late"})");
    EXPECT_NE(store.Instantiate("Prefab/Late"), nullptr);
}
