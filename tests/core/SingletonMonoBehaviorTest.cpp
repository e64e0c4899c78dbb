#include "core/SingletonMonoBehavior.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Node;

namespace {

class Keeper final : public SingletonMonoBehavior<Keeper> {
public:
    int awakened = 0;

protected:
    void OnAwake() override { ++awakened; }
};

size_t KeepersInScene() {
    size_t count = 0;
    for (size_t i = 0; i < engine::Scene::Current().RootCount(); ++i)
        count += engine::Scene::Current().RootAt(i)->GetComponent<Keeper>() != nullptr ? 1 : 0;
    return count;
}

// The instance made on demand, the one a template placed, a duplicate and a destroyed one, in turn,
// in one scene: each Instance() must give the one copy that stands.
TEST(SingletonMonoBehaviorTest, InstanceGivesTheOneLivingCopyAndMakesOneOnlyWhenNoneStands) {
    engine::Engine engine;
    Keeper& made = Keeper::Instance();
    EXPECT_EQ(made.GetNode()->Name(), engine::TypeName<Keeper>());
    EXPECT_EQ(&Keeper::Instance(), &made);
    EXPECT_EQ(made.awakened, 1);

    // A second copy, as a template would bring one, gives way to the first.
    LogCapture log;
    Node::Create("Placed")->AddComponent<Keeper>();
    engine.GetScene().FlushDestroyed();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has instance destory"));
    EXPECT_EQ(&Keeper::Instance(), &made);
    EXPECT_EQ(KeepersInScene(), 1u);

    // Once the instance is gone, the next Instance() makes a new one.
    made.GetNode()->Destroy();
    engine.GetScene().FlushDestroyed();
    EXPECT_EQ(KeepersInScene(), 0u);
    Keeper& again = Keeper::Instance();
    EXPECT_EQ(again.awakened, 1);
    EXPECT_EQ(KeepersInScene(), 1u);

    // A copy placed first, before anyone asked, is the instance.
    again.GetNode()->Destroy();
    engine.GetScene().FlushDestroyed();
    Keeper* placed = Node::Create("Placed")->AddComponent<Keeper>();
    EXPECT_EQ(&Keeper::Instance(), placed);
    EXPECT_EQ(KeepersInScene(), 1u);
}

} // namespace
