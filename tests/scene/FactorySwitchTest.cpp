// Factory switching and world changes: one scene instance per factory parity, FactoryChange for the
// factory on screen changes nothing, a world change grows the forest again in the new world's look,
// and the camera goes with the view on screen.
#include "SceneFixture.h"

#include "core/ObjectPool.h"
#include "core/Send.h"
#include "scene/CameraCtrl.h"
#include "scene/TreeView.h"
#include "support/WorldRanges.h"

using namespace scene_test;
using engine::Node;

namespace {

class FactorySwitchTest : public SceneTest {
protected:
    void SetUp() override {
        Boot();
        Frames(2);
    }
    std::string TreeLook(const TreeView* tree) {
        for (size_t i = 0; i < tree->Tree->ChildCount(); ++i)
            if (tree->Tree->Child(i)->ActiveSelf())
                return tree->Tree->Child(i)->Name();
        return {};
    }
};

TEST_F(FactorySwitchTest, OddAndEvenFactoriesShareTwoInstances) {
    FactoryView* odd = &View();
    for (int id : {2, 3, 4}) {
        FactoryMgr::Instance().SetCurFactoryID(id);
        Frames(2);
        EXPECT_EQ(View().factoryInfo->FactoryID, id);
        EXPECT_EQ(&View() == odd, id % 2 == 1) << id;
        EXPECT_EQ(CameraCtrl::Instance().GetNode()->Parent(), View().PlatformTR) << id;
    }
    EXPECT_EQ(Views().factoryViewDic.size(), 2u);
    // The instance not on screen is hidden, the one on screen shown.
    for (const auto& [id, view] : Views().factoryViewDic)
        EXPECT_EQ(view->Trans->ActiveSelf(), view.get() == &View()) << id;
    // Odd and even factories grow different forests.
    const std::string evenTile = Ground().activeGrounds.front()->Name();
    EXPECT_EQ(evenTile, "ground_2(Clone)");
}

TEST_F(FactorySwitchTest, FactoryChangeForTheFactoryOnScreenRebuildsNothing) {
    FactoryView* view = &View();
    PlatformCar* platform = &Platform();
    const size_t tiles = Ground().activeGrounds.size();
    Node* firstTile = Ground().activeGrounds.front();
    const int builds = view->NavigationBuilds();
    Send::SendMsg(SendType::FactoryChange);
    Frames(2);
    EXPECT_EQ(&View(), view);
    EXPECT_EQ(&Platform(), platform);
    EXPECT_EQ(Ground().activeGrounds.size(), tiles);
    EXPECT_EQ(Ground().activeGrounds.front(), firstTile);
    EXPECT_EQ(view->NavigationBuilds(), builds);
}

TEST_F(FactorySwitchTest, AWorldChangeGrowsTheForestAgainInTheNewLook) {
    ASSERT_FALSE(Ground().treesDic.empty());
    EXPECT_EQ(TreeLook(Ground().treesDic.begin()->second.front()), "Pine Forest");
    // A world's first factory shows in the instance of its parity: factory 1's for an odd one,
    // a second instance made for an even one.
    const FactoryView* odd = &View();
    const int birchStart = testing_support::ShippedWorld(101).first;
    FactoryMgr::Instance().EnterNextWorld(); // Birch Valley
    Frames(2);
    ASSERT_EQ(View().factoryInfo->FactoryID, birchStart);
    EXPECT_EQ(&View() == odd, birchStart % 2 == 1);
    EXPECT_EQ(Ground().Look(), "Birch Valley");
    EXPECT_EQ(Ground().activeGrounds.size(), 25u);
    for (const auto& [tile, trees] : Ground().treesDic)
        for (const TreeView* tree : trees) {
            EXPECT_EQ(TreeLook(tree), "Birch Valley");
            // Built in its look alone: the other looks' crowns and stumps are not made at all.
            EXPECT_EQ(tree->Tree->ChildCount(), 1u);
            EXPECT_EQ(tree->Trunk->ChildCount(), 1u);
        }
    // The first world's trees, parked when the forest grew again, are gone rather than kept.
    const std::string trees = std::string("tree_") + (birchStart % 2 == 1 ? "1" : "2") + "(Clone)";
    EXPECT_EQ(ObjectPool::Instance().PooledCount(trees, "Pine Forest"), 0u);
    EXPECT_EQ(CameraCtrl::Instance().GetNode()->Parent(), View().PlatformTR);
    EXPECT_TRUE(View().Trans->ActiveSelf());
    const int oakStart = testing_support::ShippedWorld(102).first;
    FactoryMgr::Instance().EnterNextWorld(); // Oak Hills
    Frames(2);
    ASSERT_EQ(View().factoryInfo->FactoryID, oakStart);
    EXPECT_EQ(&View() == odd, oakStart % 2 == 1);
    EXPECT_EQ(Ground().Look(), "Oak Hills");
    EXPECT_EQ(CameraCtrl::Instance().GetNode()->Parent(), View().PlatformTR);
    for (const auto& [id, view] : Views().factoryViewDic)
        EXPECT_EQ(view->Trans->ActiveSelf(), view.get() == &View()) << id;
}

TEST_F(FactorySwitchTest, APlatformStepSwapsThePlatformAndItsLayout) {
    PlatformCar* first = &Platform();
    const int builds = View().NavigationBuilds();
    View().factoryInfo->SetPlatformLv(2);
    Send::SendMsg(SendType::PlatformUpgrade);
    Frames(2);
    EXPECT_NE(&Platform(), first);
    EXPECT_EQ(Platform().GetNode()->Name(), "Platform_2(Clone)");
    EXPECT_EQ(View().CurPlatformStep, 2);
    EXPECT_FALSE(View().platformGroundList[0]->ActiveSelf());
    EXPECT_TRUE(View().platformGroundList[1]->ActiveSelf());
    EXPECT_GT(View().NavigationBuilds(), builds);
    // The same step again only refreshes.
    PlatformCar* second = &Platform();
    Send::SendMsg(SendType::HarvesterUpgrade);
    Frames(1);
    EXPECT_EQ(&Platform(), second);
}

} // namespace
