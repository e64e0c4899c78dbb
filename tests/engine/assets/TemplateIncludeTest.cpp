// Template includes: a node merges another template's root into itself.
#include "TemplateFixture.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;
using template_test::TemplateFixture;

namespace {

// A missing child gives a readable text, so a wrong count shows as a failed comparison and not as
// a crash.
std::string ChildName(const Node* node, size_t index) {
    const Node* child = node->Child(index);
    return child ? child->Name() : std::string("<none>");
}

class TemplateIncludeTest : public TemplateFixture {
protected:
    // The part's root has a name, a position and an active flag unlike those of the nodes that
    // include it. If one of them leaked into the including node, the tests would see it.
    void SetUp() override {
        Write("Prefab/Part.json", R"({"name": "PartRoot", "position": [9, 9, 9], "active": false,
            "components": [{"type": "MeshRenderer", "primitive": "box"}],
            "children": [{"name": "body"}, {"name": "LV1"}]})");
    }
};

// The include sits two levels down, so the merge is checked on an inner node and not on the
// template's root.
TEST_F(TemplateIncludeTest, MergesTheIncludedRootIntoTheNode) {
    Write("Prefab/Host.json", R"({"name": "Host", "children": [
        {"name": "Slot", "children": [{"name": "Machine", "include": "Prefab/Part", "position": [1, 0, 2],
          "children": [{"name": "Own"}]}]}]})");
    Node* host = store.Instantiate("Prefab/Host.json");
    ASSERT_NE(host, nullptr);
    Node* machine = host->Find("Slot/Machine");
    ASSERT_NE(machine, nullptr);
    // Own name, transform and active flag; the included root's components and children.
    EXPECT_EQ(machine->Name(), "Machine");
    // The included root lies at (9, 9, 9), and its position is neither taken over nor added.
    EXPECT_EQ(machine->LocalPosition(), glm::vec3(1, 0, 2));
    // The included root is inactive and the including node says nothing of it, so the node keeps
    // the default and not the part's flag.
    EXPECT_TRUE(machine->ActiveSelf());
    EXPECT_NE(machine->GetComponent<MeshRenderer>(), nullptr);
    ASSERT_EQ(machine->ChildCount(), 3u);
    EXPECT_EQ(ChildName(machine, 0), "body");
    EXPECT_EQ(ChildName(machine, 1), "LV1");
    EXPECT_EQ(ChildName(machine, 2), "Own"); // own children come after the included ones
}

// A missing file costs the node its included piece and nothing more: its own children, its
// siblings and the template itself are still built.
TEST_F(TemplateIncludeTest, AMissingIncludeIsOneErrorAndTheRestStands) {
    Write("Prefab/Host.json", R"({"name": "Host", "children": [
        {"name": "Slot", "children": [{"name": "Machine", "include": "Prefab/Nowhere",
          "children": [{"name": "Own"}]}]},
        {"name": "Next"}]})");
    LogCapture log;
    Node* host = store.Instantiate("Prefab/Host.json");
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error, ""), 1u);
    std::string message;
    // The loop keeps the text of the last error, which is the sole one because the count was
    // asserted just before.
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Error)
            message = line.text;
    // The message must name the including file, the file looked for with its extension added, and
    // the path of the node, which together lead to the line to correct.
    EXPECT_NE(message.find("Prefab/Host.json"), std::string::npos) << message;
    EXPECT_NE(message.find("Prefab/Nowhere.json"), std::string::npos) << message;
    EXPECT_NE(message.find("Host/Slot/Machine"), std::string::npos) << message;
    Node* machine = host->Find("Slot/Machine");
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(machine->ChildCount(), 1u);
    EXPECT_EQ(ChildName(machine, 0), "Own");
    EXPECT_NE(host->Find("Next"), nullptr);
}

// An include that fails halfway must be undone as a whole, while the node that asked for it stays
// with its own components.
TEST_F(TemplateIncludeTest, ABrokenIncludeLeavesNothingOfItsPiece) {
    // The component fails on its field after the include's first children were built.
    Write("Prefab/Broken.json", R"({"name": "B", "components": [{"type": "MeshRenderer", "primitive": "box"}],
        "children": [{"name": "first"}, {"name": "second", "components": [
          {"type": "MeshRenderer", "primitive": "box", "size": "big"}]}]})");
    Write("Prefab/Host.json", R"({"name": "Host", "children": [{"name": "Machine", "include": "Prefab/Broken",
        "components": [{"type": "MeshRenderer", "primitive": "sphere"}]}]})");
    LogCapture log;
    Node* host = store.Instantiate("Prefab/Host.json");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 1u);
    // The error names the file that holds the fault but gives the node's path from the host's
    // root, with the included root appearing as Machine and not as B.
    EXPECT_EQ(log.Count(LogLevel::Error, "Prefab/Broken.json: Host/Machine/second"), 1u);
    Node* machine = host->Find("Machine");
    ASSERT_NE(machine, nullptr);
    // The child "first" was already complete when "second" failed, so it has to be taken away
    // again.
    EXPECT_EQ(machine->ChildCount(), 0u);
    // The node's own renderer (a sphere) is the one found, not the include's box.
    MeshRenderer* own = machine->GetComponent<MeshRenderer>();
    ASSERT_NE(own, nullptr);
    // Leaving out the first letter lets the mesh's name be written with a capital or a small s.
    EXPECT_NE(own->GetMesh()->Name().find("phere"), std::string::npos) << own->GetMesh()->Name();
}

// Two ways an include chain could go on too long are checked: a template that comes back to
// itself, and a chain without a repeat that is simply too long.
TEST_F(TemplateIncludeTest, CyclesAndDeepChainsAreRefused) {
    Write("Prefab/A.json", R"({"name": "A", "children": [{"name": "toB", "include": "Prefab/B"}]})");
    Write("Prefab/B.json", R"({"name": "B", "children": [{"name": "toA", "include": "Prefab/A"}]})");
    {
        LogCapture log;
        Node* a = store.Instantiate("Prefab/A");
        ASSERT_NE(a, nullptr);
        // A includes B, and B asks for A again while A is still being built. The refusal comes at
        // that point, so there is one error and no repeat further down.
        EXPECT_EQ(log.Count(LogLevel::Error, "includes itself"), 1u);
        EXPECT_NE(a->Find("toB/toA"), nullptr);     // B is in, with its node
        EXPECT_EQ(a->Find("toB/toA/toB"), nullptr); // but A is not built inside it again
    }
    // A chain longer than the bound: D0 includes D1 includes ... D11.
    for (int i = 0; i < 12; ++i)
        Write("Prefab/D" + std::to_string(i) + ".json",
              "{\"name\": \"D" + std::to_string(i) + "\", \"children\": [{\"name\": \"n\"" +
                  (i < 11 ? ", \"include\": \"Prefab/D" + std::to_string(i + 1) + "\"" : std::string()) +
                  "}]}");
    // The first capture ended with its block, so this one sees just the errors of the long chain.
    LogCapture log;
    Node* d = store.Instantiate("Prefab/D0");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "nest deeper than"), 1u);
    size_t depth = 0;
    // The count takes in the "n" nodes below the root. The node whose include was refused is among
    // them, since it stays as a plain node without children. With no bound the count would be 12.
    for (const Node* n = d->Child(0); n; n = n->Child(0))
        ++depth;
    EXPECT_EQ(depth, TemplateStore::MAX_INCLUDE_DEPTH);
}

// An empty path is a fault in the template's own text, so the whole template fails. A path to a
// file that is not there just leaves its node without the included piece.
TEST_F(TemplateIncludeTest, AnEmptyIncludeFailsTheTemplate) {
    Write("Prefab/Host.json", R"({"name": "Host", "children": [{"name": "M", "include": ""}]})");
    LogCapture log;
    EXPECT_EQ(store.Instantiate("Prefab/Host"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Host/M: 'include' must be a non-empty template path"), 1u);
}

} // namespace
