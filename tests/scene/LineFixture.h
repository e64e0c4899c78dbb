#pragma once
// The factory scene with a platform that stands still and an empty line, so a test follows only
// the items it makes.

#include "SceneFixture.h"

#include "economy/BoostMgr.h"
#include "scene/LinePathProxy.h"
#include "scene/ProductView.h"

namespace scene_test {

class LineTest : public SceneTest {
protected:
    // Boots with floors 1..floors of factory 1 built (platform level enough for them).
    void BootWithFloors(int floors) {
        SaveInt("Factory_Platform_Lv_1", floors > 6 ? 3 : floors > 3 ? 2 : 1);
        for (int f = 1; f <= floors; ++f)
            SaveInt("FLOOR_LEVEL_" + std::to_string(f) + "_1", 1);
        Boot();
        Frames(2);
        Still();
    }
    // The platform stops and whatever the forest gave so far leaves the line.
    void Still() {
        Platform().moveSpeed = 0.0f;
        for (ProductView* item : std::vector<ProductView*>(Platform().inUseProductList))
            item->Recycle();
        Platform().inUseProductList.clear();
    }
    // A wood item of the given price on path 0 at distance dis.
    ProductView* Wood(double price, bool gold, float dis = 0.0f) {
        ProductView* item = Platform().GetProduct(gold);
        EXPECT_NE(item, nullptr);
        item->price = price;
        item->Use(0, dis);
        return item;
    }
    double Coin() { return View().factoryInfo->Coin(); }
    // Starts boosts for a total multiplier of 1, 2 (x2), 4 (x4) or 6 (x2 and x4 add up).
    void Boost(float mul) {
        BoostMgr& boosts = BoostMgr::Instance();
        if (mul == 2.0f || mul == 6.0f)
            boosts.AddTime(BoostType::Boost_x2, 3600);
        if (mul == 4.0f || mul == 6.0f)
            boosts.AddTime(BoostType::Boost_x4, 3600);
        ASSERT_FLOAT_EQ(boosts.GetTotalMul(), mul);
    }
};

} // namespace scene_test
