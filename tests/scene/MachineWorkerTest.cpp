// A floor's machine and worker: the products a fed item becomes, the hand-over whichever of the
// two is ready second, and the worker's round on the moving, turning platform.
#include "LineFixture.h"

#include "core/ObjectPool.h"
#include "core/Send.h"
#include "economy/FloorInfo.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "scene/FloorView.h"
#include "scene/WorkerProxy.h"

#include <algorithm>

using namespace scene_test;

namespace {

class MachineWorkerTest : public LineTest {
protected:
    FloorView& Floor(int index) {
        FloorView* view = nullptr;
        for (const auto& [id, v] : Platform().floorViewDic)
            if (v->index == index)
                view = v;
        if (!view)
            throw std::runtime_error("no floor view");
        return *view;
    }
    // Runs frames until the worker of the floor is in `state` (at most `seconds`).
    bool RunUntil(WorkerProxy& worker, WorkerState state, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (worker.State() == state)
                return true;
            Frames(1);
        }
        return worker.State() == state;
    }
};

TEST_F(MachineWorkerTest, AMachineMakesOneProductPerSlotAtItsShareOfTheGain) {
    BootWithFloors(1);
    FloorView& floor = Floor(1);
    ASSERT_EQ(floor.productTRList.size(), 3u);
    floor.floorInfo->gain = 30.0;
    floor.StartWork(true);
    floor.AnimEvent();
    ASSERT_TRUE(floor.ProcessOver);
    ASSERT_EQ(floor.productList.size(), 3u);
    for (ProductView* product : floor.productList) {
        EXPECT_DOUBLE_EQ(product->price, 10.0);
        EXPECT_TRUE(product->isGold);
        EXPECT_EQ(product->modelID, 1);
        EXPECT_TRUE(product->goldWood->ActiveSelf());
        EXPECT_FALSE(product->normalWood->ActiveSelf());
    }
    // The clip's end clears "Work": the machine does not start again without a new item.
    EXPECT_FALSE(floor.animMachine->GetBool("Work"));
}

TEST_F(MachineWorkerTest, TheWorkerWaitsAtTheTakeOutPointUntilTheMachineIsDone) {
    BootWithFloors(1);
    FloorView& floor = Floor(1);
    ASSERT_NE(floor.worker, nullptr);
    WorkerProxy& worker = *floor.worker;
    ASSERT_TRUE(RunUntil(worker, WorkerState::WaitWood, 10.0f));
    // Slow the machine right down: the worker gets to the take-out point first and waits there.
    floor.animMachine->SetSpeed(0.05f);
    Platform().ProductItem(false);
    ASSERT_TRUE(RunUntil(worker, WorkerState::WaitProduct, 20.0f));
    Seconds(3.0f);
    EXPECT_EQ(worker.State(), WorkerState::WaitProduct);
    EXPECT_TRUE(floor.productList.empty());
    // The machine finishes: the hand-over starts at once, 0.1 s a product, then back to the line.
    floor.AnimEvent();
    Seconds(0.35f);
    EXPECT_EQ(worker.State(), WorkerState::ToPutProduct);
    EXPECT_EQ(worker.curWoodList.size(), 3u);
    const double before = Coin();
    ASSERT_TRUE(RunUntil(worker, WorkerState::WaitWood, 10.0f));
    Seconds(0.4f); // the last hop lands
    EXPECT_EQ(worker.cycles, 1);
    EXPECT_GT(Coin(), before);
}

TEST_F(MachineWorkerTest, AFinishedMachineKeepsItsProductsUntilTheWorkerArrives) {
    BootWithFloors(1);
    FloorView& floor = Floor(1);
    WorkerProxy& worker = *floor.worker;
    ASSERT_TRUE(RunUntil(worker, WorkerState::WaitWood, 10.0f));
    worker.Agent()->SetMaxSpeed(0.05f); // a very slow walk
    worker.floorInfo = nullptr;         // keeps RefreshData from restoring the speed
    Platform().ProductItem(false);
    ASSERT_TRUE(RunUntil(worker, WorkerState::ToWaitProduct, 20.0f));
    floor.AnimEvent();
    EXPECT_TRUE(floor.ProcessOver);
    Seconds(1.0f);
    EXPECT_EQ(floor.productList.size(), 3u); // waiting for the worker
    worker.Agent()->SetMaxSpeed(3.0f);
    ASSERT_TRUE(RunUntil(worker, WorkerState::ToPutProduct, 20.0f));
    EXPECT_TRUE(floor.productList.empty());
}

// A factory switch or a platform step clears the floor while the machine hands its products to
// the worker: each product goes back to the pool exactly once, whether the worker holds it yet or not.
TEST_F(MachineWorkerTest, AFloorClearedDuringTheHandOverReturnsEachProductOnce) {
    BootWithFloors(1);
    FloorView& floor = Floor(1);
    WorkerProxy& worker = *floor.worker;
    ASSERT_TRUE(RunUntil(worker, WorkerState::WaitWood, 10.0f));
    Platform().ProductItem(false);
    ASSERT_TRUE(RunUntil(worker, WorkerState::WaitProduct, 20.0f));
    if (!floor.ProcessOver)
        floor.AnimEvent();
    ASSERT_EQ(floor.productList.size(), 3u);
    std::vector<engine::NodeRef> products;
    for (ProductView* product : floor.productList)
        products.push_back(product->GetNode()->Ref());
    Seconds(0.15f); // one or two handed over, the rest still in the machine
    ASSERT_GT(worker.curWoodList.size(), 0u);
    ASSERT_LT(worker.curWoodList.size(), 3u);
    const size_t parked = ObjectPool::Instance().PooledCount("wood_1(Clone)");

    engine::LogCapture log;
    View().ClearData();
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "already in the pool"));
    EXPECT_EQ(ObjectPool::Instance().PooledCount("wood_1(Clone)"), parked + 3);
    for (const engine::NodeRef& product : products) {
        const engine::Node* node = product.Get();
        EXPECT_TRUE(node && !node->ActiveSelf());
    }
}

TEST_F(MachineWorkerTest, WorkersKeepTheirRoundsOnAPlatformThatDrivesAndTurns) {
    BootWithFloors(3);
    Platform().RefreshHarvesterData(); // drive again
    ASSERT_GT(Platform().moveSpeed, 0.0f);
    const glm::vec3 start = PlatformNode().Position();
    const glm::vec3 heading = PlatformNode().Forward();
    float leastAlong = 1.0f;
    for (int i = 0; i < 60 * 90; ++i) {
        if (i % 20 == 0)
            Platform().ProductItem(false);
        Platform().CtrlDir(i < 60 * 45 ? 1.0f : -1.0f); // 225 degrees one way, then back
        Frames(1);
        leastAlong = std::min(leastAlong, glm::dot(PlatformNode().Forward(), heading));
    }
    EXPECT_GT(glm::distance(PlatformNode().Position(), start), 20.0f);
    EXPECT_LT(leastAlong, -0.9f); // it turned round
    for (int index = 1; index <= 3; ++index) {
        WorkerProxy& worker = *Floor(index).worker;
        EXPECT_GE(worker.cycles, 3) << index;
        EXPECT_EQ(worker.offWalkable, 0) << index;
        EXPECT_EQ(worker.failedSearches, 0) << index;
        EXPECT_LT(worker.maxStuckTime, 1.0f) << index;
        // Still on the deck, next to its own machine.
        const glm::vec3 local = PlatformNode().InverseTransformPoint(worker.GetNode()->Position());
        EXPECT_LT(std::abs(local.x), 5.5f) << index;
        EXPECT_LT(
            glm::distance(local, PlatformNode().InverseTransformPoint(Floor(index).spawnTr->Position())),
            4.0f)
            << index;
    }
}

// The next factory's view may get a platform that another factory's view drove before (the pool
// keeps the step-1 platform a platform upgrade gave back): its workers still walk on their own
// platform's graph, under it in the tree, while it drives.
TEST_F(MachineWorkerTest, TheNextFactorysWorkersWalkOnTheirOwnPlatformWhileItDrives) {
    SaveInt("Factory_Platform_Lv_2", 1);
    SaveInt("FLOOR_LEVEL_11_2", 1); // its first floor
    engine::LogCapture log;
    BootWithFloors(1);
    View().factoryInfo->SetPlatformLv(2);
    Send::SendMsg(SendType::PlatformUpgrade);
    Frames(2);
    FactoryMgr::Instance().SetCurFactoryID(2);
    Seconds(1.0f);
    ASSERT_EQ(View().factoryInfo->FactoryID, 2);
    ASSERT_EQ(Platform().GetNode()->Name(), "Platform_1(Clone)");
    ASSERT_GT(Platform().moveSpeed, 0.0f);
    ASSERT_NE(Floor(1).worker, nullptr);
    WorkerProxy& worker = *Floor(1).worker;
    const glm::vec3 start = PlatformNode().Position();
    Seconds(60.0f);
    EXPECT_GT(glm::distance(PlatformNode().Position(), start), 20.0f);
    EXPECT_GE(worker.cycles, 1);
    EXPECT_EQ(worker.offWalkable, 0);
    EXPECT_EQ(worker.failedSearches, 0);
    const engine::NavSurface* surface = worker.Agent()->GetSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(worker.GetNode()->IsChildOf(surface->GetNode()));
    const glm::vec3 local = PlatformNode().InverseTransformPoint(worker.GetNode()->Position());
    EXPECT_LT(glm::distance(local, PlatformNode().InverseTransformPoint(Floor(1).spawnTr->Position())), 4.0f);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "is not under its surface"));
}

TEST_F(MachineWorkerTest, AStepChangeWhileWalkingHomePutsTheWorkerBackAtTheTakePoint) {
    BootWithFloors(1);
    FloorView& floor = Floor(1);
    WorkerProxy& worker = *floor.worker;
    ASSERT_TRUE(RunUntil(worker, WorkerState::WaitWood, 10.0f));
    Platform().ProductItem(false);
    ASSERT_TRUE(RunUntil(worker, WorkerState::ToPutWood, 10.0f));
    Frames(10);
    worker.SetMove(false, false);
    worker.SetMove(true, true);
    const glm::vec3 at = worker.GetNode()->Position();
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z),
                            glm::vec2(worker.takeTr->Position().x, worker.takeTr->Position().z)),
              0.01f);
    EXPECT_TRUE(worker.Agent()->CanMove());
    ASSERT_TRUE(RunUntil(worker, WorkerState::ToWaitProduct, 10.0f)); // the walk goes on
}

} // namespace
