// The world reset seen from the scene: the last factory stays on screen behind the game-clear
// window, but nothing it had in flight is paid into the emptied stores, and the button moves on to a
// first factory that can be built again.
#include "SceneFixture.h"

#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "economy/FloorInfo.h"
#include "scene/FloorView.h"
#include "scene/ProductView.h"

namespace scene_test {
namespace {

std::string FloorKey(int factory, int position) {
    return "FLOOR_LEVEL_" + std::to_string((factory - 1) * 10 + position) + "_" + std::to_string(factory);
}

class WorldResetSceneTest : public SceneTest {
protected:
    // The last factory of the last world running with every machine at the top level.
    void BootAtTheLastFactory() {
        SaveInt("TutorialID", 2);
        SaveInt("CUR_WORLD_ID_KEY", 104);
        SaveInt("CURRENT_FACTORY_ID_KEY", 30);
        SaveInt("Factory_Platform_Lv_1", 1);
        SaveInt("Factory_Platform_Lv_30", 3);
        for (int position = 1; position <= 9; ++position)
            SaveInt(FloorKey(30, position), 25);
        Boot();
        Frames(2);
    }
    static double Store(int factory) {
        const FactoryInfo* info = FactoryMgr::Instance().GetFactoryInfoFromID(factory);
        return info ? info->Coin() : -1.0;
    }
    size_t ProductsInFlight() { return Platform().inUseProductList.size(); }
};

TEST_F(WorldResetSceneTest, WhatWasInFlightAtTheResetIsNotPaidIntoTheEmptiedStores) {
    BootAtTheLastFactory();
    ASSERT_EQ(View().factoryInfo->FactoryID, 30);
    Seconds(20.0f);
    ASSERT_GT(Store(30), 0.0) << "the line pays before the reset";
    ASSERT_GT(ProductsInFlight(), 0u) << "products on their way when the reset comes";

    FactoryMgr::Instance().WorldLvUp(); // the last floor finished
    ASSERT_EQ(FactoryMgr::Instance().CurFactoryID(), 1);
    EXPECT_EQ(Store(30), 0.0);
    EXPECT_EQ(ProductsInFlight(), 0u) << "the line emptied at the reset";
    // Behind the game-clear window the old factory stays, standing still.
    const glm::vec3 stood = PlatformNode().Position();
    Seconds(15.0f);
    EXPECT_EQ(View().factoryInfo->FactoryID, 30);
    EXPECT_EQ(PlatformNode().Position(), stood) << "the harvester drove on, felling the last factory's wood";
    EXPECT_EQ(Store(30), 0.0) << "products priced before the reset were paid after it";
    EXPECT_EQ(Store(1), 0.0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);

    // The game-clear button: factory 1 on screen, its first machine waiting to be built.
    Send::SendMsg(SendType::NewWorld);
    Seconds(2.0f);
    EXPECT_EQ(View().factoryInfo->FactoryID, 1);
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 1);
    const FloorInfo* first = View().factoryInfo->GetFloorInfoFromIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Level(), 0);
    EXPECT_EQ(Store(30), 0.0);
}

TEST_F(WorldResetSceneTest, TheNextFactoryVisitedAfterTheResetIsPaidItsOwnPrices) {
    // Bought before the reset, factory 2 keeps its platform and harvester; the last factory's view
    // instance (the even one) shows it next.
    SaveInt("Factory_Platform_Lv_2", 3);
    SaveInt("Factory_Harvester_Lv_2", 25);
    BootAtTheLastFactory();
    Seconds(20.0f); // trees falling towards the platform when the reset comes
    FactoryMgr::Instance().WorldLvUp();
    Seconds(1.0f);
    Send::SendMsg(SendType::NewWorld);
    Seconds(4.0f);
    FactoryMgr::Instance().SetCurFactoryID(2);
    Seconds(20.0f); // the first logs reach the station
    ASSERT_EQ(View().factoryInfo->FactoryID, 2);
    const double price = FactoryMgr::Instance().GetFactoryInfoFromID(2)->gain;
    ASSERT_GT(price, 0.0);
    ASSERT_LT(price, FactoryMgr::Instance().GetFactoryInfoFromID(30)->gain);
    ASSERT_FALSE(Platform().inUseProductList.empty());
    for (const ProductView* item : Platform().inUseProductList)
        EXPECT_EQ(item->price, price) << "wood from a tree felled for another factory";
    // Every payment at most a gold log's double price.
    EXPECT_GT(Store(2), 0.0);
    EXPECT_LE(Store(2), 2.0 * price * static_cast<double>(PlatformCar::s_payments));
}

TEST_F(WorldResetSceneTest, AResetWhileTheFirstFactoryShowsLeavesItOnScreenAfterTheButton) {
    // A reset when play starts (a save from beyond the last world) can find factory 1 on screen.
    SaveInt("TutorialID", 2);
    SaveInt("Factory_Platform_Lv_1", 1);
    SaveInt(FloorKey(1, 1), 3);
    Boot();
    Frames(2);
    ASSERT_EQ(View().factoryInfo->FactoryID, 1);
    Send::SendMsg(SendType::TryResetWorld);
    Frames(2);
    Send::SendMsg(SendType::NewWorld);
    Seconds(1.0f);
    EXPECT_EQ(View().factoryInfo->FactoryID, 1);
    EXPECT_TRUE(View().Trans->ActiveInHierarchy()) << "the view was hidden with nothing shown instead";
    EXPECT_EQ(FactoryMgr::Instance().CurFactoryID(), 1);
}

} // namespace
} // namespace scene_test
