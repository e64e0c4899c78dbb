// The portal between worlds as the main screen and the portal window ask for it: when it shows,
// when it lets the player through, what going through does, and that the last world has none.

#include "EconomyFixture.h"

#include "config/RefWorld.h"
#include "support/WorldRanges.h"

#include <numeric>

using namespace economy_test;
using testing_support::ShippedWorld;

namespace {

class PortalTest : public EconomyTest {
protected:
    // Every floor of the factory built (level 1), written before the boot reads it.
    static void WriteComplete(int factory) {
        for (int n = 1; n <= 10; ++n)
            LocalSave::SetInt(
                "FLOOR_LEVEL_" + std::to_string(10 * (factory - 1) + n) + "_" + std::to_string(factory), 1);
        LocalSave::SetInt("Factory_Platform_Lv_" + std::to_string(factory), 3);
    }
    static void WriteAt(int world, int factory) {
        LocalSave::SetInt("CUR_WORLD_ID_KEY", world);
        LocalSave::SetInt("CURRENT_FACTORY_ID_KEY", factory);
    }
    // The factories of a world, first to last.
    static std::vector<int> FactoriesOf(int world) {
        std::vector<int> ids(ShippedWorld(world).Count());
        std::iota(ids.begin(), ids.end(), ShippedWorld(world).first);
        return ids;
    }
};

TEST_F(PortalTest, AFreshGameHasNoPortal) {
    Boot();
    EXPECT_EQ(Factories().GetCompleteFactoryCount(), 0);
    EXPECT_FALSE(Factories().IsWorldComplete());
    EXPECT_FALSE(Factories().IsPortalAvailable());
    EXPECT_FALSE(Factories().CanEnterNextWorld());
    BusRecorder bus({SendType::HidePortal, SendType::WorldChange});
    EXPECT_FALSE(Factories().TryEnterNextWorld());
    EXPECT_EQ(bus.Entries().size(), 0u);
    EXPECT_EQ(Factories().CurWorldID(), 100);
}

TEST_F(PortalTest, ThePortalShowsWithTheLastFactoryAndOpensWithTheWholeWorld) {
    struct Case {
        std::vector<int> complete; // factories of world 100 with every floor built
        int count;
        bool available, enter;
    };
    const std::vector<int> all = FactoriesOf(100);
    const int last = all.back();
    const std::vector<int> allButLast(all.begin(), all.end() - 1);
    std::vector<int> allButOneBefore = all; // the last one complete, one before it not
    allButOneBefore.erase(allButOneBefore.end() - 2);
    const int size = static_cast<int>(all.size());
    const Case cases[] = {
        {allButLast, size - 1, false, false},
        {{last}, 1, true, false},
        {allButOneBefore, size - 1, true, false},
        {all, size, true, true},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.complete));
        ++folder; // each case its own save
        // 0 when every answer matches, else which did not (10 + count for a wrong count).
        const int code = testing_support::RunInChild([&] {
            engine::Paths::SetSaveDir(saveDir.Path() / std::to_string(folder));
            for (int factory : c.complete)
                WriteComplete(factory);
            WriteAt(100, last);
            Boot();
            if (Factories().GetCompleteFactoryCount() != c.count)
                return 10 + Factories().GetCompleteFactoryCount();
            if (Factories().IsPortalAvailable() != c.available)
                return 2;
            if (Factories().CanEnterNextWorld() != c.enter || Factories().IsWorldComplete() != c.enter)
                return 3;
            if (Factories().TryEnterNextWorld() != c.enter)
                return 4;
            return Factories().CurWorldID() == (c.enter ? 101 : 100) ? 0 : 5;
        });
        EXPECT_EQ(code, 0);
    }
}

TEST_F(PortalTest, GoingThroughLeavesThePortalAndEntersTheNextWorldAtItsFirstFactory) {
    for (int factory : FactoriesOf(100))
        WriteComplete(factory);
    const int last = ShippedWorld(100).last;
    WriteAt(100, last);
    Boot();
    ASSERT_TRUE(Factories().CanEnterNextWorld());
    BusRecorder bus({SendType::HidePortal, SendType::WorldChange, SendType::FactoryChange});

    ASSERT_TRUE(Factories().TryEnterNextWorld());

    ASSERT_EQ(bus.Entries().size(), 3u);
    EXPECT_EQ(bus.Entries()[0].type, SendType::HidePortal);
    EXPECT_EQ(bus.Entries()[1].type, SendType::WorldChange);
    EXPECT_EQ(bus.Entries()[1].args[0].As<int32_t>(), 101);
    EXPECT_EQ(bus.Entries()[2].type, SendType::FactoryChange);
    EXPECT_EQ(Factories().CurWorldID(), 101);
    EXPECT_EQ(Factories().CurFactoryID(), ShippedWorld(101).first);
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 0), 101);
    EXPECT_EQ(LocalSave::GetInt("CURRENT_FACTORY_ID_KEY", 0), ShippedWorld(101).first);
    EXPECT_TRUE(Factory(last).IsCompleted()); // the old world keeps its progress
    // The new world is not complete: no portal, and a second press does nothing.
    EXPECT_FALSE(Factories().IsPortalAvailable());
    EXPECT_FALSE(Factories().TryEnterNextWorld());
    EXPECT_EQ(Factories().CurWorldID(), 101);
}

TEST_F(PortalTest, TheLastWorldHasNoPortalItsEndResetsTheGame) {
    for (int factory : FactoriesOf(104))
        WriteComplete(factory);
    WriteAt(104, ShippedWorld(104).last);
    Boot();
    EXPECT_TRUE(Factories().IsWorldComplete());
    EXPECT_FALSE(Factories().IsCanPortal());
    EXPECT_FALSE(Factories().IsPortalAvailable());
    EXPECT_FALSE(Factories().CanEnterNextWorld());
    BusRecorder bus({SendType::HidePortal, SendType::WorldChange, SendType::TryResetWorld});
    EXPECT_FALSE(Factories().TryEnterNextWorld());
    EXPECT_EQ(Factories().CurWorldID(), 104);
    EXPECT_EQ(bus.Entries().size(), 0u);

    // The game ends with a floor at the top instead: the reset, not a next world.
    FloorInfo& floor = Floor(30, 1);
    while (bus.Count(SendType::TryResetWorld) == 0) {
        ASSERT_LT(floor.Level(), 25);
        Wallet().AddCoin(floor.GetUpgradeCost());
        ASSERT_TRUE(floor.TryUpgrade());
    }
    EXPECT_EQ(bus.Count(SendType::TryResetWorld), 1);
    EXPECT_EQ(bus.Count(SendType::HidePortal), 0);
    EXPECT_EQ(Factories().CurWorldID(), 100);
    EXPECT_EQ(Factories().CurFactoryID(), 1);
    EXPECT_FALSE(Factories().IsPortalAvailable());
}

TEST_F(PortalTest, WithoutAWorldRowThereIsNoPortal) {
    WriteAt(250, 4);
    Boot();
    EXPECT_EQ(Factories().GetCompleteFactoryCount(), 0);
    EXPECT_FALSE(Factories().IsWorldComplete());
    EXPECT_FALSE(Factories().IsPortalAvailable());
    EXPECT_FALSE(Factories().TryEnterNextWorld());
}

} // namespace
