// The truck's run on a collect: it drives up, takes every stacked item one by one, drives away and
// the items go back to the pool; a second collect during the run starts nothing.
#include "LineFixture.h"

#include "core/ObjectPool.h"
#include "core/Send.h"
#include "scene/TruckView.h"

using namespace scene_test;

namespace {

class TruckTest : public LineTest {
protected:
    ProductView* Stack(int model) {
        ProductView* item = Wood(1.0, false);
        item->modelID = model;
        Platform().AddToStation(model, item);
        return item;
    }
    size_t Pooled() { return ObjectPool::Instance().PooledCount("wood_0(Clone)"); }
};

TEST_F(TruckTest, ACollectRunTakesEveryStackedItemAndReturnsThemToThePool) {
    BootWithFloors(0);
    PlatformCar& platform = Platform();
    for (int i = 0; i < 5; ++i)
        Stack(0);
    for (int i = 0; i < 3; ++i)
        Stack(2);
    ASSERT_EQ(platform.StationTotal(), 8u);
    const size_t pooled = Pooled();
    const long long runs = TruckView::s_runs;
    Send::SendMsg(SendType::FactoryCoinCollect); // what the collect button announces
    ASSERT_NE(View().truckView, nullptr);
    TruckView& truck = *View().truckView;
    EXPECT_TRUE(truck.InUse);
    EXPECT_EQ(truck.State(), TruckState::ToPlatform);
    // It starts 30 units behind the dock.
    EXPECT_NEAR(glm::distance(truck.GetNode()->Position(), platform.collectPoint->Position()), 30.0f, 0.01f);
    View().CollectWood(); // a second collect while it runs
    EXPECT_EQ(TruckView::s_runs, runs + 1);

    int frame = 0;
    for (; frame < 60 * 10 && truck.State() == TruckState::ToPlatform; ++frame)
        Frames(1);
    ASSERT_EQ(truck.State(), TruckState::CollectProduct);
    EXPECT_TRUE(platform.InCollect);
    EXPECT_LT(glm::distance(truck.GetNode()->Position(), platform.collectPoint->Position()), 2.5f);
    // One item every 0.1 s, the first at once: the eighth is sent 0.7 s after the first.
    EXPECT_EQ(truck.productList.size(), 1u);
    Seconds(0.65f);
    EXPECT_EQ(truck.productList.size(), 7u);
    Seconds(0.1f);
    EXPECT_EQ(truck.productList.size(), 8u);
    EXPECT_EQ(platform.StationTotal(), 0u);
    Seconds(0.1f);
    EXPECT_EQ(truck.State(), TruckState::Return);
    EXPECT_FALSE(platform.InCollect);
    // Five wood items in the wood layer's first five slots, the products in their own layer.
    for (ProductView* item : truck.productList)
        EXPECT_EQ(item->GetNode()->Parent(), truck.productListDic.at(item->modelID).parent);
    EXPECT_EQ(truck.productCountList.at(0), 5);
    EXPECT_EQ(truck.productCountList.at(2), 3);

    View().CollectWood(); // still running: ignored
    Seconds(5.2f);
    EXPECT_FALSE(truck.InUse);
    EXPECT_TRUE(truck.productList.empty());
    EXPECT_EQ(Pooled(), pooled + 8);
    EXPECT_GT(glm::distance(truck.GetNode()->Position(), platform.collectPoint->Position()), 20.0f);
    EXPECT_EQ(TruckView::s_runs, runs + 1);
    // The next collect starts a new run from behind the dock.
    View().CollectWood();
    EXPECT_EQ(TruckView::s_runs, runs + 2);
    EXPECT_EQ(truck.State(), TruckState::ToPlatform);
}

TEST_F(TruckTest, AnEmptyStationSendsTheTruckStraightBack) {
    BootWithFloors(0);
    View().CollectWood();
    TruckView& truck = *View().truckView;
    for (int frame = 0; frame < 60 * 10 && truck.State() == TruckState::ToPlatform; ++frame)
        Frames(1);
    EXPECT_EQ(truck.State(), TruckState::Return);
    EXPECT_FALSE(Platform().InCollect);
}

TEST_F(TruckTest, TheDriveAwayScalesWithThePlatformStep) {
    const glm::vec3 p(1, 0, 2), f(0, 0, 1), r(1, 0, 0);
    const std::vector<glm::vec3> path = TruckView::ReturnPath(p, f, r, 2);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0], p + 4.0f * f - 2.0f * r);
    EXPECT_EQ(path[1], p - 10.0f * r - 2.0f * f);
    EXPECT_EQ(path[2], p - 30.0f * f - 5.0f * r);
}

TEST_F(TruckTest, MoreItemsThanBedSlotsShareTheLastSlot) {
    BootWithFloors(0);
    PlatformCar& platform = Platform();
    const size_t slots = platform.packetListDic.at(0).products.size();
    for (size_t i = 0; i < slots; ++i)
        Stack(0);
    View().CollectWood();
    TruckView& truck = *View().truckView;
    // A bed with fewer slots than the station's layer.
    PutProduct& bed = truck.productListDic.at(0);
    ASSERT_GE(bed.products.size(), 4u);
    bed.products.resize(4);
    for (int frame = 0; frame < 60 * 15 && truck.State() != TruckState::Return; ++frame)
        Frames(1);
    ASSERT_EQ(truck.productList.size(), slots);
    EXPECT_EQ(truck.productCountList.at(0), 3); // the counter stays on the last slot
}

} // namespace
