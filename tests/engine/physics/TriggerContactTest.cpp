// Trigger contacts: enter and exit sequences as a body moves, and how enabling, disabling and
// deactivating colliders end and suppress contacts.

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MovingBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records "<frame>:<enter|exit>:<other node>" for the contacts of its own node, in order.
class ContactLog : public Component, public TriggerListener {
public:
    void OnTriggerEnter(Collider&, Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider&, Collider& other) override { Write("exit", other); }
    std::vector<std::string> lines;
    static int s_frame;

private:
    void Write(const char* kind, Collider& other) {
        lines.push_back(std::to_string(s_frame) + ":" + kind + ":" + other.GetNode()->Name());
    }
};
int ContactLog::s_frame = 0;

class TriggerContactTest : public ::testing::Test {
protected:
    void SetUp() override { ContactLog::s_frame = 0; }

    // A box body 2 wide (x), riding along +x.
    Node* MakeMover(const glm::vec3& at) {
        Node* n = Node::Create("Mover");
        n->SetLocalPosition(at);
        n->AddComponent<MovingBody>();
        auto* box = n->AddComponent<BoxCollider>();
        box->SetSize({2.0f, 1.0f, 1.0f});
        box->SetIsTrigger(true);
        n->AddComponent<ContactLog>();
        return n;
    }
    // A standing tree: capsule of radius 0.5, height 4.
    CapsuleCollider* MakeTree(const std::string& name, float x) {
        Node* n = Node::Create(name);
        n->SetLocalPosition({x, 0.0f, 0.0f});
        auto* capsule = n->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(4.0f);
        capsule->SetIsTrigger(true);
        n->AddComponent<ContactLog>();
        return capsule;
    }
    void Frame() {
        ++ContactLog::s_frame;
        engine.Frame(1.0 / 60.0);
    }
    // Moves the node by dx per frame for `frames` frames.
    void Drive(Node* n, float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            n->SetLocalPosition(n->LocalPosition() + glm::vec3(dx, 0, 0));
            Frame();
        }
    }

    static std::vector<std::string>& Log(Node* n) {
        static std::vector<std::string> none;
        auto* log = n->GetComponent<ContactLog>();
        return log ? log->lines : none;
    }
    static std::vector<std::string>& Log(Collider* c) { return Log(c->GetNode()); }
    using Lines = std::vector<std::string>;

    Engine engine;
};

TEST_F(TriggerContactTest, BoxCrossingCapsulesEntersAndExitsEachInTurnOnBothNodes) {
    CapsuleCollider* t1 = MakeTree("T1", 3.0f);
    CapsuleCollider* t2 = MakeTree("T2", 6.0f);
    Node* mover = MakeMover({0.0f, 0.0f, 0.0f});
    // Half widths: box 1 + capsule 0.5, so contact spans |x - tree| <= 1.5.
    // One unit per frame: frame n has x = n.
    Drive(mover, 1.0f, 9);
    // Frame 5 leaves T1 (|5-3| = 2) and reaches T2 (|5-6| = 1): the exit comes first.
    EXPECT_EQ(Log(mover), (Lines{"2:enter:T1", "5:exit:T1", "5:enter:T2", "8:exit:T2"}));
    EXPECT_EQ(Log(t1), (Lines{"2:enter:Mover", "5:exit:Mover"}));
    EXPECT_EQ(Log(t2), (Lines{"5:enter:Mover", "8:exit:Mover"}));
    EXPECT_EQ(engine.Physics().ContactCount(), 0u);
}

TEST_F(TriggerContactTest, DisablingEndsTheContactAndSuppressesEntersUntilEnabledAgain) {
    CapsuleCollider* tree = MakeTree("T1", 3.0f);
    Node* mover = MakeMover({2.0f, 0.0f, 0.0f});
    Frame();
    ASSERT_EQ(Log(mover), (Lines{"1:enter:T1"}));

    tree->SetEnabled(false);
    Frame();
    EXPECT_EQ(Log(mover), (Lines{"1:enter:T1", "2:exit:T1"}));
    EXPECT_EQ(Log(tree), (Lines{"1:enter:Mover", "2:exit:Mover"}));

    Drive(mover, 0.25f, 4); // still overlapping, but disabled: nothing
    EXPECT_EQ(Log(mover).size(), 2u);
    EXPECT_FALSE(engine.Physics().AreTouching(*tree, *mover->GetComponent<BoxCollider>()));

    tree->SetEnabled(true);
    Frame();
    EXPECT_EQ(Log(mover), (Lines{"1:enter:T1", "2:exit:T1", "7:enter:T1"}));
    EXPECT_EQ(Log(tree), (Lines{"1:enter:Mover", "2:exit:Mover", "7:enter:Mover"}));
}

TEST_F(TriggerContactTest, DeactivatingTheNodeEndsTheContactForTheOtherSide) {
    CapsuleCollider* tree = MakeTree("T1", 3.0f);
    Node* mover = MakeMover({2.0f, 0.0f, 0.0f});
    Frame();
    tree->GetNode()->SetActive(false);
    Frame();
    Frame();
    // The tree's own listener is inactive with its node; the mover still hears the exit.
    EXPECT_EQ(Log(mover), (Lines{"1:enter:T1", "2:exit:T1"}));
    EXPECT_EQ(Log(tree), (Lines{"1:enter:Mover"}));

    tree->GetNode()->SetActive(true);
    Frame();
    EXPECT_EQ(Log(mover), (Lines{"1:enter:T1", "2:exit:T1", "4:enter:T1"}));
}

TEST_F(TriggerContactTest, DisableAndEnableWithinOneFrameGivesExitThenEnter) {
    CapsuleCollider* tree = MakeTree("T1", 3.0f);
    Node* mover = MakeMover({2.0f, 0.0f, 0.0f});
    Frame();
    tree->SetEnabled(false);
    tree->SetEnabled(true);
    Frame();
    EXPECT_EQ(Log(mover), (Lines{"1:enter:T1", "2:exit:T1", "2:enter:T1"}));
    EXPECT_EQ(Log(tree), (Lines{"1:enter:Mover", "2:exit:Mover", "2:enter:Mover"}));
}

TEST_F(TriggerContactTest, PairsNeedATriggerAndAMovingBody) {
    // Two overlapping static triggers: never tested.
    CapsuleCollider* a = MakeTree("A", 0.0f);
    CapsuleCollider* b = MakeTree("B", 0.5f);
    // A moving solid (non-trigger) against a solid: no contact either.
    Node* solidMover = Node::Create("Solid");
    solidMover->AddComponent<MovingBody>();
    solidMover->SetLocalPosition({20.0f, 0, 0});
    solidMover->AddComponent<BoxCollider>();
    Node* solidWall = Node::Create("Wall");
    solidWall->SetLocalPosition({20.5f, 0, 0});
    solidWall->AddComponent<BoxCollider>();
    Frame();
    EXPECT_TRUE(Log(a).empty());
    EXPECT_TRUE(Log(b).empty());
    EXPECT_EQ(engine.Physics().ContactCount(), 0u);

    // A solid collider on a body against a static trigger does count.
    solidMover->SetLocalPosition({0.2f, 0, 0});
    Frame();
    EXPECT_EQ(Log(a), (Lines{"2:enter:Solid"}));
    EXPECT_EQ(Log(b), (Lines{"2:enter:Solid"}));
}

TEST_F(TriggerContactTest, CollidersOfOneBodyNeverTouchEachOtherButTwoBodiesDo) {
    Node* platform = MakeMover({0, 0, 0});
    Node* blade = Node::Create("Blade", platform);
    blade->AddComponent<BoxCollider>()->SetIsTrigger(true);
    blade->AddComponent<ContactLog>();
    Frame();
    EXPECT_TRUE(Log(platform).empty());
    EXPECT_TRUE(Log(blade).empty());

    Node* item = Node::Create("Item");
    item->AddComponent<MovingBody>();
    item->AddComponent<SphereCollider>()->SetRadius(0.2f);
    item->AddComponent<ContactLog>();
    Frame();
    // The item sits inside both of the platform's triggers; each pair is reported once.
    EXPECT_EQ(Log(platform), (Lines{"2:enter:Item"}));
    EXPECT_EQ(Log(blade), (Lines{"2:enter:Item"}));
    Lines itemLines = Log(item);
    std::sort(itemLines.begin(), itemLines.end());
    EXPECT_EQ(itemLines, (Lines{"2:enter:Blade", "2:enter:Mover"}));
}

TEST_F(TriggerContactTest, ColliderFollowsItsNodeScaleAndRotation) {
    // The 2-unit box scaled to 4 along its x and turned 90 degrees about y spans z in [-2, 2].
    CapsuleCollider* onX = MakeTree("OnX", 3.0f);
    CapsuleCollider* onZ = MakeTree("OnZ", 0.0f);
    onZ->GetNode()->SetLocalPosition({0.0f, 0.0f, 2.3f});
    Node* mover = MakeMover({0, 0, 0});
    mover->SetLocalScale({2.0f, 1.0f, 1.0f});
    mover->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    Frame();
    EXPECT_EQ(Log(mover), (Lines{"1:enter:OnZ"}));
    EXPECT_TRUE(Log(onX).empty());

    // Lifted above the capsule tops (height 4 about y = 0), it touches nothing.
    mover->SetLocalPosition({0.0f, 2.6f, 0.0f});
    Frame();
    EXPECT_EQ(Log(mover), (Lines{"1:enter:OnZ", "2:exit:OnZ"}));
}

TEST_F(TriggerContactTest, HandlerDisablingAColliderWithAPendingEnterDropsThatEnter) {
    // The mover reaches two trees in one frame, and its handler disables the other tree on the
    // first enter: listeners must still see balanced contacts and nothing from a disabled tree.
    struct Disabler : Component, TriggerListener {
        std::vector<Collider*> targets;
        void OnTriggerEnter(Collider&, Collider& other) override {
            for (Collider* t : targets)
                if (t != &other)
                    t->SetEnabled(false);
        }
    };
    CapsuleCollider* t1 = MakeTree("T1", 3.0f);
    CapsuleCollider* t2 = MakeTree("T2", 3.2f);
    Node* mover = MakeMover({-5.0f, 0, 0});
    mover->AddComponent<Disabler>()->targets = {t1, t2};
    Frame();
    mover->SetLocalPosition({2.0f, 0, 0});
    Frame();
    Frame();
    // Exactly one tree got the enter; the other one heard nothing at all.
    const bool firstWon = !Log(t1).empty();
    CapsuleCollider* winner = firstWon ? t1 : t2;
    CapsuleCollider* loser = firstWon ? t2 : t1;
    EXPECT_EQ(Log(winner), (Lines{"2:enter:Mover"}));
    EXPECT_TRUE(Log(loser).empty());
    EXPECT_EQ(Log(mover), (Lines{"2:enter:" + winner->GetNode()->Name()}));
    EXPECT_FALSE(engine.Physics().AreTouching(*loser, *mover->GetComponent<BoxCollider>()));
}

TEST_F(TriggerContactTest, DestroyedColliderEndsItsPairsAndItsSlotIsReusedCleanly) {
    CapsuleCollider* tree = MakeTree("T1", 3.0f);
    Node* mover = MakeMover({2.0f, 0.0f, 0.0f});
    Frame();
    tree->GetNode()->Destroy();
    Frame();
    EXPECT_EQ(engine.Physics().ContactCount(), 0u);
    EXPECT_EQ(engine.Physics().ColliderCount(), 1u);
    // A new collider reuses the slot; nothing queued for the old one may reach it.
    CapsuleCollider* next = MakeTree("T2", 30.0f);
    Drive(mover, 1.0f, 2);
    EXPECT_TRUE(Log(next).empty());
    Drive(mover, 1.0f, 25); // x = 29 reaches it
    EXPECT_EQ(Log(next).size(), 1u);
}

TEST_F(TriggerContactTest, LargeAndTeleportingCollidersAreFound) {
    // A 400-unit ground tile is too big for the grid cells and is kept aside; a mover far out
    // on it still touches it, and leaving it by a jump reports the exit.
    Node* tile = Node::Create("Tile");
    auto* tileBox = tile->AddComponent<BoxCollider>();
    tileBox->SetSize({400.0f, 1.0f, 400.0f});
    tileBox->SetIsTrigger(true);
    tile->AddComponent<ContactLog>();
    Node* mover = MakeMover({150.0f, 0, -150.0f});
    Frame();
    EXPECT_EQ(Log(tile), (Lines{"1:enter:Mover"}));
    mover->SetLocalPosition({1000.0f, 0, 0});
    Frame();
    EXPECT_EQ(Log(tile), (Lines{"1:enter:Mover", "2:exit:Mover"}));
    EXPECT_EQ(Log(mover), (Lines{"1:enter:Tile", "2:exit:Tile"}));
}

TEST_F(TriggerContactTest, StaticTriggerMovedOntoAStillBodyIsFound) {
    // Static colliders are refiled in the grid when they move (pooled trees are placed anew).
    CapsuleCollider* tree = MakeTree("T1", 50.0f);
    Node* mover = MakeMover({0.0f, 0.0f, 0.0f});
    Frame();
    tree->GetNode()->SetLocalPosition({1.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(Log(mover), (Lines{"2:enter:T1"}));
}

} // namespace
