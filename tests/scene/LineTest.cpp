// The production line: sampling a path, an item's ride and its hop off and back on, payments with
// and without gold and boosts, and the station's stacking.
#include "LineFixture.h"

#include "core/ObjectPool.h"
#include "core/ToolMgr.h"
#include "engine/ui/Text.h"
#include "scene/EarnLabel.h"
#include "scene/FactoryCollectUI.h"
#include "scene/FxEarnProxy.h"

#include <algorithm>

using namespace scene_test;
using engine::Node;

namespace {

// Compares pointers, so it tells whether this very item is riding now. An item that is hopping or
// already stacked at the station is not in the list.
bool OnLine(PlatformCar& platform, ProductView* item) {
    const auto& list = platform.inUseProductList;
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The three points make one leg of 4 along z and one of 3 along x, 7 in all, so each expected
// value can be worked out by hand.
TEST_F(LineTest, APathIsSampledByDistanceWithBoundariesInTheEarlierSegment) {
    Boot();
    Node* path = Node::Create("path", &PlatformNode());
    Node::Create("a", path)->SetLocalPosition({0, 1, 0});
    Node::Create("b", path)->SetLocalPosition({0, 1, 4});
    Node::Create("c", path)->SetLocalPosition({3, 1, 4});
    auto* line = path->AddComponent<LinePathProxy>();
    line->Init();
    ASSERT_EQ(line->segmentLocalLengths.size(), 2u);
    EXPECT_FLOAT_EQ(line->totalLocalLength, 7.0f);
    struct Case {
        float d;
        glm::vec3 pos;
        float yaw;
        float progress;
    };
    // Yaw is in degrees, 0 along +z and 90 along +x, and progress is the share of the whole
    // length. Distance 5.5 uses up the first leg of 4 and goes 1.5 into the second, which gives x
    // = 1.5 and progress 5.5 / 7.
    const Case cases[] = {
        {0.0f, {0, 1, 0}, 0.0f, 0.0f},
        {2.0f, {0, 1, 2}, 0.0f, 2.0f / 7.0f},
        {4.0f, {0, 1, 4}, 0.0f, 4.0f / 7.0f}, // the boundary belongs to the first segment
        {5.5f, {1.5f, 1, 4}, 90.0f, 5.5f / 7.0f},
        {7.0f, {3, 1, 4}, 90.0f, 1.0f},
        {9.0f, {3, 1, 4}, -90.0f, 1.0f}, // past the end: the last point, looking back
    };
    for (const Case& c : cases) {
        // Starts outside the range 0 to 1, so a call that leaves it unwritten fails the check
        // below.
        float progress = -1.0f;
        const PointData& p = line->GetLocalPointByDistance(c.d, progress);
        EXPECT_NEAR(glm::distance(p.pos, c.pos), 0.0f, 1e-5f) << c.d;
        EXPECT_NEAR(p.euler.y, c.yaw, 1e-3f) << c.d;
        EXPECT_NEAR(progress, c.progress, 1e-6f) << c.d;
    }
}

TEST_F(LineTest, NewWoodIsDealtToThePathsInTurn) {
    // With no floors built there is no worker to lift wood off the line, and the fixture has
    // stopped the platform, so the items made here are the only ones on it.
    BootWithFloors(0);
    PlatformCar& platform = Platform();
    std::vector<int> dealt;
    for (int i = 0; i < 4; ++i) {
        platform.ProductItem(false);
        dealt.push_back(platform.inUseProductList.back()->pathID);
    }
    EXPECT_EQ(dealt, (std::vector<int>{0, 0, 0, 0})); // one path: always path 0
    // Three paths: 1, 2, 0, 1, 2, 0 …
    Node* line = platform.GetNode()->Find("Line");
    ASSERT_NE(line, nullptr);
    // Each added path gets its points before Init measures them, and joins pathList in the order
    // of its number, so the index in the list equals k.
    for (int k = 1; k <= 2; ++k) {
        Node* path = Node::Create(std::to_string(k), line);
        Node::Create("p0", path)->SetLocalPosition({0.5f * k, 1.45f, 5});
        Node::Create("p1", path)->SetLocalPosition({0.5f * k, 1.45f, -4});
        platform.pathList.push_back(path->AddComponent<LinePathProxy>());
        platform.pathList.back()->Init();
    }
    // The turn restarts from 0 and the first item is expected on path 1: the counter steps on
    // before it is used, wrapping to 0 after path 2.
    platform.lineID = 0;
    dealt.clear();
    for (int i = 0; i < 6; ++i) {
        platform.ProductItem(false);
        dealt.push_back(platform.inUseProductList.back()->pathID);
    }
    EXPECT_EQ(dealt, (std::vector<int>{1, 2, 0, 1, 2, 0}));
}

TEST_F(LineTest, WoodRidesItsPathAndIsPaidAtTheStation) {
    BootWithFloors(0);
    PlatformCar& platform = Platform();
    LinePathProxy& path = *platform.pathList.at(0);
    ProductView* item = Wood(10.0, false);
    Seconds(1.0f);
    // Two units along the line after one second, on the line's own points.
    float progress = 0.0f;
    const glm::vec3 expected = path.GetLocalPointByDistance(platform.productSpeed * 1.0f, progress).pos;
    EXPECT_NEAR(glm::distance(item->GetNode()->LocalPosition(), expected), 0.0f, 0.05f);
    EXPECT_TRUE(OnLine(platform, item));
    // Read while the item still rides, so the difference below holds nothing but the payment on
    // arrival.
    const double before = Coin();
    // The time for the full length, on top of the second already ridden, takes the item well past
    // the end whatever the frame rounding.
    Seconds(path.totalLocalLength / platform.productSpeed);
    EXPECT_FALSE(OnLine(platform, item));
    EXPECT_EQ(platform.StationCount(0), 1);
    // The paid item is not recycled: it now hangs under the parent of the station's layer for
    // model 0.
    EXPECT_EQ(item->GetNode()->Parent(), platform.packetListDic.at(0).parent);
    EXPECT_DOUBLE_EQ(Coin() - before, 10.0);
}

// Price 10: the coin store gets price × boost × 2 for gold; the pop shows the price and the factor.
struct PayCase {
    float boost;
    bool gold;
    double added;
    const char* text;
};

class LinePayTest : public LineTest, public ::testing::WithParamInterface<PayCase> {};

// The item starts 0.01 before the end, less than one frame's ride, so two frames are enough for it
// to arrive and be paid. With boost 6 and gold, 10 × 6 × 2 adds 120, while the pop keeps the plain
// price and shows the factor as x12.
TEST_P(LinePayTest, WoodAtTheStationPaysPriceTimesBoostTimesGold) {
    const PayCase& c = GetParam();
    BootWithFloors(0);
    Boost(c.boost);
    PlatformCar& platform = Platform();
    ProductView* item = Wood(10.0, c.gold, platform.pathList[0]->totalLocalLength - 0.01f);
    const double before = Coin();
    // The counter is static and may carry pops from earlier cases, so only its increase is
    // checked.
    const long long pops = FxEarnProxy::s_shown;
    Frames(2);
    EXPECT_FALSE(OnLine(platform, item));
    EXPECT_DOUBLE_EQ(Coin() - before, c.added);
    ASSERT_EQ(FxEarnProxy::s_shown, pops + 1);
    ASSERT_FALSE(platform.earnProxyList.empty());
    const FxEarnProxy& pop = *platform.earnProxyList.back();
    EXPECT_EQ(pop.txtEarn, c.text);
    ASSERT_NE(pop.label, nullptr);
    EXPECT_EQ(pop.label->GetText(), c.text) << "the label over the pop shows the amount";
    // The label over the station shows the uncollected coins.
    ASSERT_NE(platform.factoryCollectUI, nullptr);
    ASSERT_NE(platform.factoryCollectUI->txtCurCoin, nullptr);
    EXPECT_EQ(platform.factoryCollectUI->txtCurCoin->GetText(), ToolMgr::ACNum(Coin(), false, 3));
}

INSTANTIATE_TEST_SUITE_P(Payments, LinePayTest,
                         ::testing::Values(PayCase{1, false, 10, "+10"}, PayCase{1, true, 20, "+10\nx2"},
                                           PayCase{2, false, 20, "+10\nx2"},
                                           PayCase{6, true, 120, "+10\nx12"},
                                           PayCase{6, false, 60, "+10\nx6"}),
                         [](const auto& param) {
                             // Test names allow no decimal point, hence the cast to int: boost 6
                             // with gold becomes boost6_gold. Boost and gold together must stay
                             // unique among the cases.
                             return "boost" + std::to_string(static_cast<int>(param.param.boost)) +
                                    (param.param.gold ? "_gold" : "_normal");
                         });

TEST_F(LineTest, AnItemHopsOffTheLineAndBackOnWhereItWasLifted) {
    BootWithFloors(0);
    PlatformCar& platform = Platform();
    ProductView* item = Wood(10.0, false, 3.0f);
    Frames(1);
    // Lifted: it leaves the line at once and no longer advances.
    Node* hand = Node::Create("hand", platform.GetNode());
    hand->SetLocalPosition({2, 2, 0});
    // The item moves under the hand's parent first, because the target of LocalMoveTo is the
    // hand's local position and means the same point only under the same parent.
    item->GetNode()->SetParent(hand->Parent(), true);
    item->LocalMoveTo(hand->LocalPosition(), glm::vec3(0), 0.0f, nullptr, true);
    EXPECT_FALSE(OnLine(platform, item));
    Seconds(0.5f);
    EXPECT_NEAR(glm::distance(item->GetNode()->LocalPosition(), glm::vec3(2, 2, 0)), 0.0f, 1e-3f);
    // A processed item put back at distance 3: it hops there, is paid on landing, and rides on.
    item->Init(&platform, 2, 7.0, true);
    const double before = Coin();
    platform.AddLineProduct(item, 0, 3.0f);
    EXPECT_FALSE(OnLine(platform, item)); // not riding while it hops
    EXPECT_DOUBLE_EQ(Coin(), before);
    // Long enough for the hop and a little riding. The upper bound on curDis below allows at most
    // 0.1 s of travel after landing, so the hop itself has to last more than 0.25 s.
    Seconds(0.35f);
    EXPECT_TRUE(OnLine(platform, item));
    EXPECT_DOUBLE_EQ(Coin() - before, 14.0); // gold pays double
    float progress = 0.0f;
    const float landed = item->curDis;
    EXPECT_GT(landed, 3.0f);
    EXPECT_LT(landed, 3.0f + platform.productSpeed * 0.1f);
    const glm::vec3 onPath = platform.pathList[0]->GetLocalPointByDistance(landed, progress).pos;
    EXPECT_NEAR(glm::distance(item->GetNode()->LocalPosition(), onPath), 0.0f, 1e-4f);
}

TEST_F(LineTest, TheStationStacksByFillAndDropsWhatFindsNoRoom) {
    BootWithFloors(0);
    PlatformCar& platform = Platform();
    const size_t slots = platform.packetListDic.at(0).products.size();
    ASSERT_EQ(slots, 12u);
    // Makes plain wood, changes only its modelID and hands it to the station as an arrival. It is
    // taken off the line and listed again first, so it stands in the riding list once when
    // AddToStation gets it. The layer is chosen by the model number, though the node is still
    // wood.
    auto stack = [&](int model) {
        ProductView* item = Wood(1.0, false);
        item->modelID = model;
        platform.RemoveProduct(item);
        platform.inUseProductList.push_back(item);
        platform.AddToStation(model, item);
        return item;
    };
    for (int i = 0; i < 6; ++i)
        stack(0);
    for (int i = 0; i < 2; ++i)
        stack(3);
    // Layer 0 half full (0.5) at the bottom, layer 3 (2 of 12) on top at wood's height.
    EXPECT_EQ(platform.showProductList, (std::vector<int>{0, 3}));
    EXPECT_FLOAT_EQ(platform.packetListDic.at(0).parent->LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(platform.packetListDic.at(3).parent->LocalPosition().y, 0.4f);
    // The truck takes from the least-filled layer first.
    ProductView* first = platform.GetPacketProduct();
    // Layer 3 holds 2 of 12 against 6 of 12 in layer 0, so it is the one to give up an item.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->modelID, 3);
    first->Recycle();
    // A full layer: 12 are stacked, the 13th vanishes back into the pool.
    for (int i = 6; i < 12; ++i)
        stack(0);
    EXPECT_EQ(platform.StationCount(0), 12);
    // The rise of one expected below needs a pool without spare wood here: the extra item is then
    // newly made and parked. A reused one would leave the count as it was, one out and one back.
    // The item recycled above has been taken again by the refill.
    const size_t pooled = ObjectPool::Instance().PooledCount("wood_0(Clone)");
    const long long dropped = PlatformCar::s_stationDropped;
    ProductView* extra = stack(0);
    EXPECT_EQ(platform.StationCount(0), 12);
    EXPECT_EQ(PlatformCar::s_stationDropped, dropped + 1);
    EXPECT_EQ(ObjectPool::Instance().PooledCount("wood_0(Clone)"), pooled + 1);
    EXPECT_FALSE(extra->GetNode()->ActiveSelf());
}

// Payment does not depend on stacking: with InCollect set the station takes nothing and the item
// is hidden, yet its price of 5 still reaches the coin store.
TEST_F(LineTest, WhileTheTruckLoadsArrivalsVanishButWoodIsStillPaid) {
    BootWithFloors(0);
    PlatformCar& platform = Platform();
    platform.InCollect = true;
    ProductView* item = Wood(5.0, false, platform.pathList[0]->totalLocalLength - 0.01f);
    const double before = Coin();
    Frames(2);
    EXPECT_EQ(platform.StationCount(0), 0);
    EXPECT_FALSE(item->GetNode()->ActiveSelf());
    EXPECT_DOUBLE_EQ(Coin() - before, 5.0);
}

} // namespace

namespace {

TEST_F(LineTest, AHiddenFactoryLeavesNothingOnItsLineStationOrHops) {
    BootWithFloors(0);
    PlatformCar& platform = Platform();
    // Read before the three items are made, so the count after clearing must be higher by exactly
    // three: one riding, one stacked and one hopping, each returned once.
    const size_t pooled = ObjectPool::Instance().PooledCount("wood_0(Clone)");
    Wood(1.0, false, 1.0f);                                           // riding
    Wood(1.0, false, platform.pathList[0]->totalLocalLength - 0.01f); // about to be stacked
    Frames(2);
    ASSERT_EQ(platform.StationCount(0), 1);
    ASSERT_FALSE(platform.earnProxyList.empty());
    ProductView* hopping = Wood(4.0, false);
    // Taken off the line first, so at the moment of clearing the item is known only through its
    // hop and not through the riding list.
    platform.RemoveProduct(hopping);
    platform.AddLineProduct(hopping, 0, 2.0f); // hopping back on when the factory is hidden
    View().ClearData();
    EXPECT_TRUE(platform.inUseProductList.empty());
    EXPECT_EQ(platform.StationTotal(), 0u);
    EXPECT_TRUE(platform.earnProxyList.empty());
    EXPECT_EQ(ObjectPool::Instance().PooledCount("wood_0(Clone)"), pooled + 3);
    const double before = Coin();
    // Longer than any hop back onto the line, so a hop still alive after ClearData would land in
    // this time and add its price of 4.
    Seconds(1.0f);
    EXPECT_DOUBLE_EQ(Coin(), before); // the cancelled hop pays nothing
}

} // namespace
