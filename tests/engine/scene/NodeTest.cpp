/*
 * Checks the scene tree through the public node calls: path lookup, activation, component
 * lifecycle, deferred destruction and transforms. A probe component writes each hook call into a
 * journal owned by the fixture, and the tests compare that journal with the order or number of
 * calls they expect. Adding a component and switching nodes on or off take effect at once, while
 * Start, Update and the removal of destroyed nodes need engine.Frame. The transform tests read
 * world values, change something above the node and read again, so a stale cached value would
 * show.
 */
#include "engine/scene/Node.h"
#include "engine/core/Engine.h"

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Component;
using engine::Engine;
using engine::Node;

namespace {

// Records every lifecycle call into a shared journal.
class Probe : public Component {
public:
    // GetOrAddComponent<Probe>() passes no arguments, so the type must be constructible without
    // any.
    Probe() = default;
    explicit Probe(std::vector<std::string>* journal, std::string tag = "p")
        : m_journal(journal), m_tag(std::move(tag)) {}
    int updates = 0;
    // Runs inside Update, so a test can change the scene while the engine is in its update pass.
    std::function<void()> onUpdate;

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        ++updates;
        Log("Update");
        if (onUpdate)
            onUpdate();
    }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    // Entries look like "c.Awake", so probes with different tags can share one journal. The
    // journal is not owned, and a null one turns recording off.
    void Log(const char* what) {
        if (m_journal)
            m_journal->push_back(m_tag + "." + what);
    }
    std::vector<std::string>* m_journal = nullptr;
    std::string m_tag = "p";
};

// The tolerance is absolute and applies to each component by itself.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class NodeTest : public ::testing::Test {
protected:
    std::vector<std::string> journal; // outlives the engine, whose teardown still calls the probes
    // Members are destroyed in reverse order of declaration, so this has to stay below the
    // journal.
    Engine engine;
};

TEST_F(NodeTest, FindsDescendantsBySlashPathIncludingInactiveOnes) {
    Node* root = Node::Create("Root");
    Node* bg = Node::Create("BG", root);
    Node* close = Node::Create("btnClose", bg);
    Node::Create("btnClose", root); // same name at another level must not confuse the lookup
    bg->SetActive(false);

    // An empty path gives the node itself, an empty segment between two slashes is skipped, and a
    // missing step at either level gives null.
    struct Case {
        const char* path;
        Node* expected;
    } cases[] = {
        {"BG/btnClose", close},
        {"BG", bg},
        {"", root},
        {"BG/missing", nullptr},
        {"missing/btnClose", nullptr},
        {"BG//btnClose", close},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root->Find(c.path), c.expected) << c.path;
    // A lookup from the scene starts with the name of the root node, while a lookup from a node
    // leaves its own name out.
    EXPECT_EQ(engine.GetScene().Find("Root/BG/btnClose"), close);
}

TEST_F(NodeTest, ActivationPropagatesAndCallsHooksOnlyOnChange) {
    Node* parent = Node::Create("Parent");
    Node* child = Node::Create("Child", parent);
    child->AddComponent<Probe>(&journal, "c");
    // Both hooks run inside AddComponent, before any frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();

    // Only the effective state of the child changes; its own flag stays set, which is what lets it
    // come back with the parent.
    parent->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    child->SetActive(false); // already inactive in the hierarchy: no second OnDisable
    parent->SetActive(true); // child still inactive itself: no OnEnable
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    child->SetActive(true);
    EXPECT_EQ(journal.back(), "c.OnEnable");
}

TEST_F(NodeTest, ComponentAddedDuringUpdatePassWaitsForTheNextFrame) {
    Node* node = Node::Create("N");
    Probe* first = node->AddComponent<Probe>(&journal, "a");
    Probe* added = nullptr;
    // The check on added makes the callback add one component only, however many frames run.
    first->onUpdate = [&] {
        if (!added)
            added = node->AddComponent<Probe>(&journal, "b");
    };
    engine.Frame(0.016);
    ASSERT_NE(added, nullptr);
    // The new probe exists after the first frame but was not part of that pass. The second frame
    // updates both, which gives 1 and 2.
    EXPECT_EQ(added->updates, 0);
    engine.Frame(0.016);
    EXPECT_EQ(added->updates, 1);
    EXPECT_EQ(first->updates, 2);
}

TEST_F(NodeTest, StartRunsOnceBeforeFirstUpdateAndInactiveComponentsDoNotUpdate) {
    Node* node = Node::Create("N");
    Probe* probe = node->AddComponent<Probe>(&journal);
    // Switched off before its first frame, so neither Start nor Update may run until it is active
    // again.
    node->SetActive(false);
    engine.Frame(0.016);
    EXPECT_EQ(probe->updates, 0);
    node->SetActive(true);
    engine.Frame(0.016);
    engine.Frame(0.016);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Start"), 1);
    EXPECT_EQ(probe->updates, 2);
}

TEST_F(NodeTest, GetOrAddReturnsTheExistingComponent) {
    Node* node = Node::Create("N");
    Probe* probe = node->AddComponent<Probe>(&journal);
    EXPECT_EQ(node->GetComponent<Probe>(), probe);
    EXPECT_EQ(node->GetOrAddComponent<Probe>(), probe);
    EXPECT_EQ(node->ComponentCount(), 1u);
}

TEST_F(NodeTest, DestroyIsDeferredToTheEndOfTheFrameAndClearsWeakRefs) {
    Node* parent = Node::Create("Parent");
    Node* child = Node::Create("Child", parent);
    child->AddComponent<Probe>(&journal);
    // A weak reference: it does not keep the node alive and turns false once the node is gone.
    engine::NodeRef ref = child->Ref();
    parent->Destroy();
    EXPECT_TRUE(ref); // still alive until the frame ends
    // Destroy switches the whole subtree off at once, which is why no Update is journalled in the
    // frame that removes it.
    EXPECT_FALSE(child->ActiveInHierarchy());
    engine.Frame(0.016);
    // The raw parent and child pointers dangle from here on; only ref may still be asked.
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.GetScene().Find("Parent"), nullptr);
    EXPECT_EQ(journal.back(), "p.OnDestroy");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Update"), 0);
}

TEST_F(NodeTest, WorldTransformFollowsParentsAndCacheIsInvalidated) {
    Node* parent = Node::Create("Parent");
    Node* child = Node::Create("Child", parent);
    child->SetLocalPosition({1, 0, 0});
    parent->SetLocalPosition({0, 0, 5});
    parent->SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(child->Position(), {0, 0, 4})); // +x turned by 90 degrees about y is -z
    parent->SetLocalScale({2, 2, 2});
    // The offset of 1 becomes 2 under the scaled parent, so z is 5 - 2 = 3. The position was
    // already read once above, so a cache that missed the scale change would still give 4.
    EXPECT_TRUE(Near(child->Position(), {0, 0, 3}));
    EXPECT_TRUE(Near(child->InverseTransformPoint(child->Position()), {0, 0, 0}));

    // Takes a world position and has to undo the parent's move, turn and scale; the local position
    // becomes (2.5, 0, 5).
    child->SetPosition({10, 0, 0});
    EXPECT_TRUE(Near(child->Position(), {10, 0, 0}));
}

TEST_F(NodeTest, WorldRotationAndScaleAreReadAfreshAfterAChangeAbove) {
    Node* top = Node::Create("Top");
    Node* middle = Node::Create("Middle", top);
    Node* leaf = Node::Create("Leaf", middle);
    leaf->SetLocalEulerAngles({0, 30, 0});
    leaf->SetLocalScale({1, 2, 1});
    // Read once, so that the leaf keeps a world transform that the changes below must replace.
    EXPECT_TRUE(Near(leaf->EulerAngles(), {0, 30, 0}));
    EXPECT_TRUE(Near(leaf->LossyScale(), {1, 2, 1}));

    // Changes two levels above the leaf, so the invalidation has to reach further than direct
    // children.
    top->SetLocalEulerAngles({0, 60, 0});
    middle->SetLocalScale({3, 3, 3});
    // Turns about the same axis add up, 60 + 30, and the scale of 3 multiplies (1, 2, 1) into (3,
    // 6, 3).
    EXPECT_TRUE(Near(leaf->EulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(leaf->LossyScale(), {3, 6, 3}));
    EXPECT_TRUE(Near(leaf->TransformDirection({1, 0, 0}), {0, 0, -1}));

    Node* other = Node::Create("Other");
    other->SetLocalScale({0.5f, 0.5f, 0.5f});
    // With false the local values are kept, so the world values change to those under the new
    // parent.
    leaf->SetParent(other, false);
    EXPECT_TRUE(Near(leaf->EulerAngles(), {0, 30, 0}));
    EXPECT_TRUE(Near(leaf->LossyScale(), {0.5f, 1, 0.5f}));
    leaf->SetRotation(glm::quat(glm::radians(glm::vec3(0, 45, 0))));
    EXPECT_TRUE(Near(leaf->EulerAngles(), {0, 45, 0}));
}

TEST_F(NodeTest, ReparentingKeepsTheWorldTransformWhenAsked) {
    Node* a = Node::Create("A");
    Node* b = Node::Create("B");
    b->SetLocalPosition({3, 0, 0});
    b->SetLocalEulerAngles({0, 0, 45});
    Node* n = Node::Create("N", a);
    n->SetLocalPosition({1, 2, 3});
    const glm::vec3 before = n->Position();

    // The new parent is both moved and turned, so keeping the world position requires new local
    // values.
    n->SetParent(b, true);
    EXPECT_EQ(n->Parent(), b);
    EXPECT_TRUE(Near(n->Position(), before));

    n->SetParent(a, false);
    EXPECT_EQ(n->Parent(), a);
    EXPECT_EQ(b->ChildCount(), 0u);

    // A node cannot go under its own descendant.
    Node* child = Node::Create("C", n);
    // Accepting this would make a cycle in the tree; the call leaves the old parent in place.
    n->SetParent(child);
    EXPECT_EQ(n->Parent(), a);
}

TEST_F(NodeTest, EulerAnglesRoundTripInDegrees) {
    Node* n = Node::Create("N");
    // The case of 270 shows that angles are read back as 0 to 360 and not as -90.
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {0, 270, 0}};
    for (const glm::vec3& e : cases) {
        n->SetLocalEulerAngles(e);
        EXPECT_TRUE(Near(n->LocalEulerAngles(), e)) << e.x << " " << e.y << " " << e.z;
    }
}

} // namespace
