/*
 * Checks how pooled objects are built from templates, handed out, parked and handed out again. Get
 * takes a parked object of the right name or builds one from the template, puts it under a parent
 * and activates it; Recycle deactivates it and keeps it for the next Get. The tests follow node
 * identity, parent, layout and active state through that cycle, and count scene nodes to show that
 * failed builds leave nothing behind. The pool is a single shared instance, so the fixture calls
 * Init again for each test's new engine and scene.
 */
#include "core/ObjectPool.h"
#include "config/RefEnums.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "support/TestSupport.h"

#include <fstream>
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Node;

namespace {

// A component the pool should find on its objects.
struct Marker : engine::Component {
    // Counts activations, so a test can tell that a reused object was really switched on again.
    int enables = 0;
    void OnEnable() override { ++enables; }
};
// Left out of the test templates, so that GetObj has a component type it cannot find.
struct Other : engine::Component {};
// Takes a tree from the pool when it is first enabled, as a platform takes its products.
struct TakesTree : engine::Component {
    engine::Node* tree = nullptr;
    // Runs while the holder itself is being handed out, so this Get happens inside another Get.
    // The null check keeps a later activation from taking a second tree.
    void OnEnable() override {
        if (!tree)
            tree = ObjectPool::Instance().Get("Modles", "tree_test", GetNode(), true);
    }
};

// The position and rotation are not zero, so a reset can be told from the template's own layout.
// The inactive Trunk shows that the active flags of children survive the build. One tree is three
// nodes.
constexpr const char* TREE = R"({"name": "tree_test", "position": [1, 2, 3], "rotation": [0, 45, 0],
  "components": [{"type": "Marker"}],
  "children": [{"name": "Tree"}, {"name": "Trunk", "active": false}]})";

class ObjectPoolTest : public ::testing::Test {
protected:
    // The component types are registered before any template that names them is built. Init comes
    // last and needs the scene, which the engine member has set up by then.
    ObjectPoolTest() {
        engine::Paths::SetAssetsDir(assets.Path());
        engine::TemplateStore::Shared().Registry().RegisterType<Marker>("Marker");
        engine::TemplateStore::Shared().Registry().RegisterType<TakesTree>("TakesTree");
        Write("Prefab/Modles/tree_test.json", TREE);
        pool.Init();
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((assets.Path() / relative).parent_path());
        std::ofstream(assets.Path() / relative) << text;
    }
    // Counts the nodes under every root, inactive and parked ones included, so a half-built object
    // left anywhere in the scene changes the number.
    size_t SceneNodes() const {
        size_t count = 0;
        for (size_t i = 0; i < Scene().RootCount(); ++i)
            if (const Node* root = Scene().RootAt(i))
                count += Count(*root);
        return count;
    }
    // Counts the node itself and everything below it: the test tree gives 1 + 1 + 1 = 3.
    static size_t Count(const Node& node) {
        size_t count = 1;
        for (size_t i = 0; i < node.ChildCount(); ++i)
            if (const Node* child = node.Child(i))
                count += Count(*child);
        return count;
    }
    engine::Scene& Scene() const { return engine::Scene::Current(); }
    // Compares each axis with a small tolerance, since positions and angles go through
    // floating-point transforms.
    static bool Near(const glm::vec3& a, const glm::vec3& b) {
        return glm::all(glm::epsilonEqual(a, b, 1e-4f));
    }

    testing_support::TempDir assets;
    engine::Engine engine;
    ObjectPool& pool = ObjectPool::Instance();
};

TEST_F(ObjectPoolTest, InitMakesOnePoolNode) {
    Node* trans = pool.GetTrans();
    ASSERT_NE(trans, nullptr);
    EXPECT_EQ(trans, Scene().Find("Pool"));
    EXPECT_EQ(trans, pool.PoolTrans());
    // The fixture has already called Init, so this is the second call in the same scene. It must
    // keep the existing node rather than add another root.
    pool.Init();
    EXPECT_EQ(pool.GetTrans(), trans);
    EXPECT_EQ(Scene().RootCount(), 1u);
}

TEST_F(ObjectPoolTest, ANewInstanceIsNamedActiveAndPlacedUnderItsParent) {
    Node* ground = Node::Create("Ground");
    Node* kept = pool.Get("Modles", "tree_test", ground, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Name(), "tree_test(Clone)");
    EXPECT_EQ(kept->Parent(), ground);
    EXPECT_TRUE(kept->ActiveInHierarchy());
    EXPECT_TRUE(Near(kept->LocalPosition(), {1, 2, 3})) << "the template's layout without a reset";
    EXPECT_NE(kept->Find("Tree"), nullptr);
    EXPECT_FALSE(kept->Find("Trunk")->ActiveSelf());

    // The last argument asks for a reset, which zeroes the local position and rotation that the
    // template gave.
    Node* reset = pool.Get("Modles", "tree_test", ground, true);
    EXPECT_TRUE(Near(reset->LocalPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(reset->LocalEulerAngles(), {0, 0, 0}));
}

TEST_F(ObjectPoolTest, GetAfterRecycleHandsBackTheSameObject) {
    Node* oldTile = Node::Create("OldTile");
    oldTile->SetPosition({100, 0, 0});
    Node* newTile = Node::Create("NewTile");
    newTile->SetPosition({-50, 0, 7});

    Node* tree = pool.Get("Modles", "tree_test", oldTile, false);
    ASSERT_NE(tree, nullptr);
    // The component is fetched before parking, so its counter covers both times the object is
    // handed out: one on the first Get, two after the reuse.
    auto* marker = tree->GetComponent<Marker>();
    tree->SetLocalPosition({4, 0, 5});
    pool.Recycle(tree, true);
    EXPECT_EQ(tree->Parent(), pool.GetTrans());
    EXPECT_FALSE(tree->ActiveSelf());
    // Parking keeps the local values, so the world position changes with the new parent.
    EXPECT_TRUE(Near(tree->LocalPosition(), {4, 0, 5})) << "parked with its local layout";
    EXPECT_EQ(pool.PooledCount("tree_test(Clone)"), 1u);

    Node* again = pool.Get("Modles", "tree_test", newTile, false);
    EXPECT_EQ(again, tree);
    EXPECT_EQ(again->Parent(), newTile);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(marker->enables, 2) << "enabled again when handed out";
    EXPECT_TRUE(Near(again->LocalPosition(), {4, 0, 5}));
    // The local position 4, 0, 5 under a tile at -50, 0, 7 gives -46, 0, 12. Under the old tile
    // the tree stood at 104, 0, 5.
    EXPECT_TRUE(Near(again->Position(), {-46, 0, 12})) << "the world position is not kept";
    EXPECT_EQ(pool.PooledCount("tree_test(Clone)"), 0u);

    pool.Recycle(again, true);
    Node* reset = pool.Get("Modles", "tree_test", oldTile, true);
    EXPECT_EQ(reset, tree);
    EXPECT_TRUE(Near(reset->LocalPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(reset->LocalEulerAngles(), {0, 0, 0}));
}

TEST_F(ObjectPoolTest, RecycleWithoutResetParentLeavesItWhereItIs) {
    Node* tile = Node::Create("Tile");
    Node* other = Node::Create("Other");
    Node* tree = pool.Get("Modles", "tree_test", tile, false);
    // Parked in place: the object is inactive and available, though it still hangs under the tile.
    // The next Get moves it to its new parent.
    pool.Recycle(tree, false);
    EXPECT_EQ(tree->Parent(), tile);
    EXPECT_FALSE(tree->ActiveSelf());
    EXPECT_EQ(pool.Get("Modles", "tree_test", other, false), tree);
    EXPECT_EQ(tree->Parent(), other);
}

TEST_F(ObjectPoolTest, TwoGetsMakeTwoInstancesOfOneTemplateLoadedOnce) {
    Node* parent = Node::Create("Parent");
    LogCapture log;
    Node* first = pool.Get("Modles", "tree_test", parent, true);
    ASSERT_NE(first, nullptr);
    // Templates are known by their plain name, while parked objects are counted under the instance
    // name with (Clone).
    EXPECT_TRUE(pool.HasTemplate("tree_test"));
    // Gone from disk and from the store's cache: a second load would fail.
    std::filesystem::remove(assets.Path() / "Prefab/Modles/tree_test.json");
    engine::TemplateStore::Shared().ClearCache();

    // The first tree is still in use, so the pool has to build another, and it can do so only from
    // the template it kept.
    Node* second = pool.Get("Modles", "tree_test", parent, true);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(parent->ChildCount(), 2u);
    EXPECT_EQ(second->Name(), "tree_test(Clone)");
    EXPECT_NE(second->Find("Tree"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
}

TEST_F(ObjectPoolTest, AMissingTemplateYieldsNullAndLeavesNothing) {
    Node* parent = Node::Create("Parent");
    // The baseline holds the pool node and the parent, so even an empty leftover node would show.
    const size_t before = SceneNodes();
    LogCapture log;
    EXPECT_EQ(pool.Get("Modles", "tree_9", parent, true), nullptr);
    const std::string message =
        "Failed Load_UIPrefab from " + (assets.Path() / "Prefab/Modles/tree_9.json").string();
    ASSERT_EQ(log.Count(LogLevel::Error, ""), 1u);
    EXPECT_EQ(log.Lines().back().text, message);
    EXPECT_EQ(SceneNodes(), before);
    EXPECT_EQ(parent->ChildCount(), 0u);
    // A failed load leaves no entry behind, which is what lets the later call find the new file.
    EXPECT_FALSE(pool.HasTemplate("tree_9"));

    // Once the file exists the next call finds it.
    Write("Prefab/Modles/tree_9.json", R"({"name": "tree_9"})");
    EXPECT_NE(pool.Get("Modles", "tree_9", parent, true), nullptr);
}

TEST_F(ObjectPoolTest, ATemplateThatCannotBeBuiltYieldsNullAndLeavesNothing) {
    // The file is valid JSON and the fault sits in a child, so the build fails after it has begun.
    // The nodes made up to that point have to be removed again.
    Write("Prefab/Particle/Broken.json",
          R"({"name": "Broken", "children": [{"name": "Fx", "components": [{"type": "NoSuchThing"}]}]})");
    const size_t before = SceneNodes();
    LogCapture log;
    EXPECT_EQ(pool.Get("Particle", "Broken", true), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component 'NoSuchThing'"));
    EXPECT_EQ(SceneNodes(), before);
    EXPECT_EQ(pool.GetTrans()->ChildCount(), 0u);
}

// Without a parent the object goes under the pool node, where it is still active because it is in
// use. Without a folder the name is looked up directly in Prefab.
TEST_F(ObjectPoolTest, FormsWithoutParentOrPathUseThePoolNodeAndThePrefabFolder) {
    Write("Prefab/truck.json", R"({"name": "truck"})");
    Node* underPool = pool.Get("Modles", "tree_test", true);
    ASSERT_NE(underPool, nullptr);
    EXPECT_EQ(underPool->Parent(), pool.GetTrans());
    EXPECT_TRUE(underPool->ActiveInHierarchy());
    Node* truck = pool.Get("truck", false);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->Name(), "truck(Clone)");
    EXPECT_EQ(truck->Parent(), pool.GetTrans());
    Node* holder = Node::Create("TruckTR");
    EXPECT_EQ(pool.Get(std::string("truck"), holder, true)->Parent(), holder);
}

// An enumeration value stands for its enumerator's name and a number for its digits, so
// UnLockType::Gold leads to Prefab/Product/Gold.json.
TEST_F(ObjectPoolTest, NamesMayBeEnumerationValuesOrNumbers) {
    EXPECT_EQ(ObjectPool::NameText(UnLockType::Diamond), "Diamond");
    EXPECT_EQ(ObjectPool::NameText(12), "12");
    EXPECT_EQ(ObjectPool::NameText(std::string("wood_") + "3"), "wood_3");
    Write("Prefab/Product/Gold.json", R"({"name": "Gold"})");
    Node* made = pool.Get("Product", UnLockType::Gold, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Gold(Clone)");
}

TEST_F(ObjectPoolTest, RecyclingTwiceDoesNotHandTheObjectOutTwice) {
    Node* tree = pool.Get("Modles", "tree_test", true);
    LogCapture log;
    pool.Recycle(tree, true);
    // The second call only warns. A second entry would let the next two Gets return the same node
    // to two owners.
    pool.Recycle(tree, true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "tree_test(Clone) is already in the pool"));
    EXPECT_EQ(pool.PooledCount("tree_test(Clone)"), 1u);
    Node* first = pool.Get("Modles", "tree_test", true);
    Node* second = pool.Get("Modles", "tree_test", true);
    EXPECT_EQ(first, tree);
    EXPECT_NE(second, tree);
}

TEST_F(ObjectPoolTest, AnObjectDestroyedWhileParkedIsSkipped) {
    Node* doomed = pool.Get("Modles", "tree_test", true);
    Node* survivor = pool.Get("Modles", "tree_test", true);
    pool.Recycle(doomed, true);
    pool.Recycle(survivor, true);
    // The pool still has this object on record when it goes. Both the count and the next Get must
    // pass over it and reach the survivor.
    doomed->DestroyImmediate();
    EXPECT_EQ(pool.PooledCount("tree_test(Clone)"), 1u);
    EXPECT_EQ(pool.Get("Modles", "tree_test", true), survivor);
    Node* fresh = pool.Get("Modles", "tree_test", true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, survivor);
    pool.Recycle(nullptr, true); // nothing to park, nothing to break
}

TEST_F(ObjectPoolTest, ATemplateMayTakeFromThePoolWhileItIsBuilt) {
    Write("Prefab/Modles/holder.json", R"({"name": "holder", "components": [{"type": "TakesTree"}]})");
    // With a tree already parked, the inner Get changes the pool's records while the outer Get is
    // still at work.
    pool.Recycle(pool.Get("Modles", "tree_test", true), true); // parked, so the inner call reuses it
    Node* holder = pool.Get("Modles", "holder", true);
    ASSERT_NE(holder, nullptr);
    // The outer call must return the holder under its own name, not the tree that was handed out
    // in between.
    EXPECT_EQ(holder->Name(), "holder(Clone)");
    auto* taker = holder->GetComponent<TakesTree>();
    ASSERT_NE(taker, nullptr);
    Node* tree = taker->tree;
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Name(), "tree_test(Clone)");
    EXPECT_EQ(tree->Parent(), holder);
}

TEST_F(ObjectPoolTest, GetObjFindsTheComponentOrParksTheObjectAgain) {
    auto* marker = pool.GetObj<Marker>("Modles", "tree_test");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetNode()->Parent(), pool.GetTrans());
    pool.RecycleObj(marker);
    EXPECT_FALSE(marker->GetNode()->ActiveSelf());
    EXPECT_EQ(pool.GetObj<Marker>("Modles", "tree_test"), marker);

    LogCapture log;
    // The marker's object is in use again, so this call needs another tree. Since that tree has no
    // Other, it goes back to the pool instead of staying active with no owner, and the count
    // becomes one.
    EXPECT_EQ(pool.GetObj<Other>("Modles", "tree_test"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tree_test has no Other"));
    EXPECT_EQ(pool.PooledCount("tree_test(Clone)"), 1u);
}

// The node marked with variants keeps only the child that was asked for, so a finished Pine tree
// cannot be turned into a Birch. The pool therefore keeps parked objects apart by variant as well
// as by name.
TEST_F(ObjectPoolTest, AnObjectBuiltForAVariantIsHandedOutOnlyForThatVariant) {
    Write("Prefab/Modles/tree_looks.json", R"({"name": "tree_looks", "children": [
        {"name": "crown", "variants": true, "children": [{"name": "Pine"}, {"name": "Birch"}]}]})");
    Node* tile = Node::Create("Tile");
    Node* pine = pool.GetVariant("Modles", "tree_looks", "Pine", tile, false);
    ASSERT_NE(pine, nullptr);
    EXPECT_EQ(pine->Name(), "tree_looks(Clone)") << "the instance name is the template's";
    EXPECT_EQ(pine->Find("crown")->ChildCount(), 1u);
    pool.Recycle(pine, true);
    EXPECT_EQ(pool.PooledCount("tree_looks(Clone)", "Pine"), 1u);
    // The count without a variant does not include objects built for one.
    EXPECT_EQ(pool.PooledCount("tree_looks(Clone)"), 0u);

    // The Pine tree is parked at this moment and has the right name, so a lookup by name alone
    // would return it here.
    Node* birch = pool.GetVariant("Modles", "tree_looks", "Birch", tile, false);
    ASSERT_NE(birch, nullptr);
    EXPECT_NE(birch, pine) << "a Pine tree is not handed out as a Birch one";
    EXPECT_NE(birch->Find("crown/Birch"), nullptr);
    EXPECT_EQ(pool.GetVariant("Modles", "tree_looks", "Pine", tile, false), pine);

    // Parked again, the other looks' objects go and the kept look's stay.
    pool.Recycle(pine, true);
    pool.Recycle(birch, true);
    // Takes the template's name without (Clone). The Pine tree leaves the pool's count at once,
    // but its nodes stay in the scene until the frame below ends.
    pool.DestroyOtherVariants("tree_looks", "Birch");
    EXPECT_EQ(pool.PooledCount("tree_looks(Clone)", "Pine"), 0u);
    EXPECT_EQ(pool.PooledCount("tree_looks(Clone)", "Birch"), 1u);
    engine.Frame(0.0f); // destruction is carried out at the end of a frame
    EXPECT_EQ(Scene().Find("Pool/tree_looks(Clone)"), birch);
    // The tree's three nodes are its root, the crown and the Birch. A Pine tree still in the scene
    // would raise the total from five to eight.
    EXPECT_EQ(SceneNodes(), 1u + 1u + 3u) << "the tile, the pool node and one tree of three nodes";
    EXPECT_EQ(pool.GetVariant("Modles", "tree_looks", "Birch", tile, false), birch);
    EXPECT_NE(pool.GetVariant("Modles", "tree_looks", "Pine", tile, false), nullptr)
        << "a look whose objects were destroyed is built afresh";
}

} // namespace
