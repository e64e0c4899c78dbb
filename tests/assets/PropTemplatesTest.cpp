// The shipped prop templates (machines, worker, truck, items, coin pop): every node and animator
// parameter the scene code looks up is there, the shapes fit where the platform puts them, and the
// clips end the way the scene waits for.
#include "PropSupport.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/platform/Paths.h"
#include "game/GameComponents.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace engine;
using namespace props_test;

namespace {

// The clips are stepped in fixed 60 Hz frames, so step counts in the tests read as time: 60 steps
// are one second and 130 steps are a little under 2.2 seconds.
constexpr float FRAME = 1.0f / 60.0f;
constexpr int MACHINES = 10;
// Items are numbered 0 to 10: item 0 is the wood and items 1 to 10 belong to the machine of the
// same number. The truck's bed must have this many layers as well.
constexpr int ITEMS = 11;
constexpr int PRODUCT_SLOTS = 3;
constexpr int WORKER_STAGES = 5;

// GoogleTest builds a fresh fixture for each test, so each one starts with its own Engine. Build
// loads a template and checks the log. Need and NeedAnimator then report missing parts without
// ending the test and hand back null, so a test that goes on to use the result has to assert on it
// first.
class PropTemplatesTest : public ::testing::Test {
protected:
    PropTemplatesTest() {
        Paths::SetAssetsDir(FF_ASSETS_DIR);
        RegisterGameComponents(); // the engine's, the scene's and so the coin pop's label
    }

    // Builds a shipped template; it must load without a single warning (a misspelt field or an
    // animated child that is not there only warns, and the prop quietly loses that part).
    Node* Build(const std::string& path) {
        // The capture has to exist before Instantiate so that the loader's messages are counted.
        // It ends with this method, so anything logged later, while clips play, is not judged
        // here.
        LogCapture log;
        std::string error;
        Node* node = TemplateStore::Shared().Instantiate(path, nullptr, &error);
        EXPECT_NE(node, nullptr) << path << ": " << error;
        // The text added to a failure is the first captured line, whatever its level. The check
        // for an empty list comes first because element 0 may only be read when there is one.
        EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0u)
            << path << (log.Lines().empty() ? "" : ": " + log.Lines()[0].text);
        EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u) << path;
        return node;
    }

    // A null root is treated like a missing path. The check is an EXPECT because GoogleTest's
    // ASSERT macros return without a value and so cannot be used in a function that returns a
    // pointer.
    static Node* Need(Node* root, const std::string& path) {
        Node* found = root ? root->Find(path) : nullptr;
        EXPECT_NE(found, nullptr) << "missing node '" << path << "'";
        return found;
    }

    static Animator* NeedAnimator(Node* root, const std::string& path,
                                  std::initializer_list<const char*> bools) {
        // A missing node carries on as a null animator, so one wrong path reports two failures:
        // the node and the Animator on it.
        Node* node = Need(root, path);
        Animator* animator = node ? node->GetComponent<Animator>() : nullptr;
        EXPECT_NE(animator, nullptr) << "no Animator on '" << path << "'";
        if (!animator)
            return nullptr;
        for (const char* name : bools) {
            // A negative index means the controller has no such parameter. It must be ruled out
            // before the cast to size_t, which would turn -1 into a huge index.
            const int index = animator->Controller()->FindParameter(name);
            EXPECT_GE(index, 0) << path << ": no parameter '" << name << "'";
            if (index >= 0) {
                EXPECT_EQ(animator->Controller()->parameters[static_cast<size_t>(index)].type,
                          AnimParamType::Bool)
                    << path << ": '" << name << "' must be a bool";
            }
        }
        return animator;
    }

    // Members are constructed before the constructor's body runs, so the engine already exists
    // when the components are registered.
    Engine engine;
};

std::string MachinePath(int n) {
    return "Prefab/Modles/Machine_" + std::to_string(n);
}

void ExpectInside(const Box3& box, const glm::vec3& lo, const glm::vec3& hi, const std::string& what) {
    // An empty box fails here, so a prop that draws nothing cannot pass as fitting. The ASSERT
    // leaves only this helper; the calling test goes on with its next check.
    ASSERT_FALSE(box.Empty()) << what << " draws nothing";
    constexpr float E = 1e-3f;
    for (int a = 0; a < 3; ++a) {
        EXPECT_GE(box.min[a], lo[a] - E) << what << " reaches out on axis " << a;
        EXPECT_LE(box.max[a], hi[a] + E) << what << " reaches out on axis " << a;
    }
}

// Steps the animator frame by frame for at most `seconds`; the times of its events.
std::vector<std::pair<float, std::string>> PlayFor(Animator& animator, float seconds) {
    std::vector<std::pair<float, std::string>> events;
    // The handler captures t and events by reference. Since t is advanced before Step, an event
    // raised in the very first step is stamped 1/60 s, not 0.
    float t = 0.0f;
    animator.SetEventHandler([&](std::string_view name) { events.emplace_back(t, std::string(name)); });
    for (int i = 0; t < seconds; ++i) {
        // The time is worked out from the step count instead of being summed, so rounding errors
        // do not pile up over long plays.
        t = static_cast<float>(i + 1) * FRAME;
        animator.Step(FRAME);
    }
    // The handler refers to locals of this function, so it must be removed before they go out of
    // scope; a later Step would otherwise write through dangling references.
    animator.SetEventHandler(nullptr);
    return events;
}

// Goes from state name to state index, from there to the clip index and then to the length. An
// unknown state and a state without a clip both give 0, which callers catch by asserting a minimum
// length.
float ClipLength(const Animator& animator, const std::string& state) {
    const auto& c = *animator.Controller();
    const int s = c.FindState(state);
    if (s < 0 || c.states[static_cast<size_t>(s)].clip < 0)
        return 0.0f;
    return c.clips[static_cast<size_t>(c.states[static_cast<size_t>(s)].clip)].length;
}

} // namespace

TEST_F(PropTemplatesTest, EveryMachineCarriesTheNodesTheFloorViewLooksUp) {
    for (int n = 1; n <= MACHINES; ++n) {
        SCOPED_TRACE(MachinePath(n));
        Node* root = Build(MachinePath(n));
        ASSERT_NE(root, nullptr);
        Animator* anim = NeedAnimator(root, "machine", {"Work", "IsGold"});
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->IsInState("Idle"));
        Need(root, "Processing");
        for (int k = 1; k <= PRODUCT_SLOTS; ++k)
            Need(root, "Product" + std::to_string(k));
        // With the loop above this pins the number of product slots to exactly three: Product1 to
        // Product3 exist and Product4 must not.
        EXPECT_EQ(root->Find("Product" + std::to_string(PRODUCT_SLOTS + 1)), nullptr);

        // The stages are the children whose name holds "LV", shown by index: exactly five, in order.
        std::vector<std::string> stages;
        for (size_t i = 0; i < root->ChildCount(); ++i)
            if (root->Child(i)->Name().find("LV") != std::string::npos)
                stages.push_back(root->Child(i)->Name());
        EXPECT_EQ(stages, (std::vector<std::string>{"LV1", "LV2", "LV3", "LV4", "LV5"}));
        for (const std::string& stage : stages)
            EXPECT_FALSE(Colours(*root->Find(stage)).empty()) << stage << " adds no part";

        // Its main colour is on its body.
        const glm::vec4 main = Hex(MACHINE_COLOURS[static_cast<size_t>(n)]);
        // Machine n takes entry n of the colour list, the same entry that its product is compared
        // with in the item test. One match is not enough; at least two of the body's colours must
        // be the main one.
        const auto colours = Colours(*root->Find("machine"));
        EXPECT_GE(std::count_if(colours.begin(), colours.end(), [&](auto c) { return SameColour(c, main); }),
                  2)
            << "main colour " << MACHINE_COLOURS[static_cast<size_t>(n)];
        root->DestroyImmediate();
    }
}

TEST_F(PropTemplatesTest, MachinesStayInsideTheirSlotThroughTheWholeWorkClip) {
    // Slot: 3 × 3 centred on the origin, base on the deck, at most 3.5 high.
    const glm::vec3 lo(-1.5f, 0.0f, -1.5f), hi(1.5f, 3.5f, 1.5f);
    for (int n = 1; n <= MACHINES; ++n) {
        SCOPED_TRACE(MachinePath(n));
        Node* root = Build(MachinePath(n));
        ASSERT_NE(root, nullptr);
        Animator* anim = root->Find("machine")->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        anim->SetBool("Work", true);
        anim->SetBool("IsGold", true); // the gold parts show as well
        // The bounds are taken before the step, so frame 0 is the pose before the work begins.
        // Every tenth frame up to 130 is measured, which makes 14 samples.
        for (int i = 0; i <= 130; ++i) {
            if (i % 10 == 0)
                ExpectInside(MeshBounds(*root), lo, hi, "frame " + std::to_string(i));
            anim->Step(FRAME);
        }
        // The slots for the fed wood and the products lie inside too, and apart.
        std::set<std::tuple<float, float, float>> places;
        for (const char* slot : {"Processing", "Product1", "Product2", "Product3"}) {
            const glm::vec3 p = root->Find(slot)->LocalPosition();
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi)))
                << slot;
            // The set compares the coordinates exactly, so a size of 4 afterwards proves only that
            // no two slots share the very same point, not that there is a minimum distance between
            // them.
            places.emplace(p.x, p.y, p.z);
        }
        EXPECT_EQ(places.size(), 4u);
        // Input on −x, output on +x.
        EXPECT_LT(root->Find("Processing")->LocalPosition().x, 0.0f);
        EXPECT_GT(root->Find("Product1")->LocalPosition().x, 0.0f);
        root->DestroyImmediate();
    }
}

TEST_F(PropTemplatesTest, EachMachineWorkClipEndsWithOneAnimEventAndReturnsToIdle) {
    for (int n = 1; n <= MACHINES; ++n) {
        // The prop is built anew for each variant, so the gold run does not inherit parameters or
        // clip time from the plain one.
        for (bool gold : {false, true}) {
            SCOPED_TRACE(MachinePath(n) + (gold ? " gold" : ""));
            Node* root = Build(MachinePath(n));
            ASSERT_NE(root, nullptr);
            Animator* anim = root->Find("machine")->GetComponent<Animator>();
            ASSERT_NE(anim, nullptr);
            Node* goldParts = Need(root, "machine/Gold");
            ASSERT_NE(goldParts, nullptr);

            // Idle raises nothing, however long it plays.
            EXPECT_TRUE(PlayFor(*anim, 6.0f).empty());

            // Both parameters are set before the next step, so the transition out of Idle sees
            // them together and picks WorkGold or Work.
            anim->SetBool("IsGold", gold);
            anim->SetBool("Work", true);
            const std::string state = gold ? "WorkGold" : "Work";
            const float length = ClipLength(*anim, state);
            ASSERT_GT(length, 0.5f);
            // One step lets the animator take the transition. PlayFor therefore starts counting a
            // frame late, and the event time may differ from the clip length by up to two frames,
            // about 0.033 s.
            anim->Step(FRAME);
            EXPECT_TRUE(anim->IsInState(state)) << anim->CurrentState();
            EXPECT_EQ(goldParts->ActiveInHierarchy(), gold) << "gold hint while working";

            const auto events = PlayFor(*anim, length + 1.0f);
            // Asserted, not just expected, because the next lines read events[0].
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].second, "AnimEvent");
            EXPECT_NEAR(events[0].first, length, 2 * FRAME);
            EXPECT_FALSE(goldParts->ActiveInHierarchy()) << "the gold hint ends with the clip";

            // The floor view lets go of Work once the products are handed over; the machine rests.
            anim->SetBool("Work", false);
            anim->Step(FRAME);
            EXPECT_TRUE(anim->IsInState("Idle")) << anim->CurrentState();
            root->DestroyImmediate();
        }
    }
}

// Every node's place in the machine's frame, with its activation.
std::vector<std::pair<glm::mat4, bool>> Pose(const Node& root) {
    // The nodes are listed parent first, then children in order, so two poses of the same machine
    // can be compared entry by entry. Places are relative to the root, whose own entry is thus the
    // identity: moving the whole machine does not count as motion.
    std::vector<std::pair<glm::mat4, bool>> pose;
    const glm::mat4 toRoot = root.WorldToLocalMatrix();
    // A lambda cannot name itself, so it receives itself as an argument. The return type is
    // spelled out because it could not be deduced while the body is still calling itself.
    const auto walk = [&](const auto& self, const Node& n) -> void {
        pose.emplace_back(toRoot * n.WorldMatrix(), n.ActiveInHierarchy());
        for (size_t i = 0; i < n.ChildCount(); ++i)
            self(self, *n.Child(i));
    };
    walk(walk, root);
    return pose;
}

float Difference(const std::vector<std::pair<glm::mat4, bool>>& a,
                 const std::vector<std::pair<glm::mat4, bool>>& b) {
    // The result is the largest single change, not a sum. Columns 0 to 2 of a matrix hold the axes
    // and column 3 the position, so a part shifted by 0.3 gives 0.3 and a quarter turn gives about
    // 1.41 on the turned axes. A part switched on or off counts as at least 1.
    float most = 0.0f;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int c = 0; c < 4; ++c)
            most = std::max(most, glm::length(a[i].first[c] - b[i].first[c]));
        if (a[i].second != b[i].second)
            most = std::max(most, 1.0f);
    }
    return most;
}

TEST_F(PropTemplatesTest, MachinesMoveWhileWorkingAndStopOnTheirRestPose) {
    // The floor view stops the animator on the clip's last frame and shows it until the next
    // cycle, so that frame must be the idle pose; in between, parts visibly move.
    for (int n = 1; n <= MACHINES; ++n) {
        SCOPED_TRACE(MachinePath(n));
        Node* root = Build(MachinePath(n));
        ASSERT_NE(root, nullptr);
        Node* machine = root->Find("machine");
        Animator* anim = machine->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        // One step makes the animator write its idle pose first, so the rest pose is one that it
        // has played and not merely the one stored in the template.
        anim->Step(FRAME);
        const auto rest = Pose(*machine);
        anim->SetBool("Work", true);
        float moved = 0.0f;
        // Twenty samples six frames apart cover 120 frames, or two seconds. The largest difference
        // is kept, so a single sample beyond 0.2 is enough.
        for (int i = 0; i < 20; ++i) {
            for (int f = 0; f < 6; ++f)
                anim->Step(FRAME);
            moved = std::max(moved, Difference(rest, Pose(*machine)));
        }
        EXPECT_GT(moved, 0.2f) << "nothing moves while working";
        PlayFor(*anim, 1.0f); // to the end of the clip
        EXPECT_LT(Difference(rest, Pose(*machine)), 0.02f) << "the clip ends off its rest pose";
        root->DestroyImmediate();
    }
}

TEST_F(PropTemplatesTest, MachineBodiesDifferFromEachOther) {
    // Told apart by silhouette: no two machines share the same size of body.
    std::vector<glm::vec3> sizes;
    for (int n = 1; n <= MACHINES; ++n) {
        Node* root = Build(MachinePath(n));
        ASSERT_NE(root, nullptr);
        const Box3 box = MeshBounds(*root->Find("machine"));
        const glm::vec3 size = box.max - box.min;
        // Each machine is compared with all earlier ones, which makes 45 pairs for ten machines.
        // Only the extents count: bodies of 1 × 2 × 1 and 1 × 2.03 × 1 differ by 0.03 and would
        // fail.
        for (size_t i = 0; i < sizes.size(); ++i)
            EXPECT_GT(glm::length(size - sizes[i]), 0.05f) << "machines " << i + 1 << " and " << n;
        sizes.push_back(size);
        root->DestroyImmediate();
    }
}

TEST_F(PropTemplatesTest, WorkerHasAModelPerStageWithCarryAnchorsAndPoses) {
    Node* root = Build("Prefab/Modles/Worker");
    ASSERT_NE(root, nullptr);
    Node* step = Need(root, "Step");
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->ChildCount(), static_cast<size_t>(WORKER_STAGES));
    for (size_t k = 0; k < step->ChildCount(); ++k) {
        Node* model = step->Child(k);
        SCOPED_TRACE(model->Name());
        EXPECT_EQ(model->ActiveSelf(), k == 0) << "only the first stage shows at start";
        // Switched on for the checks and set back at the end of the pass, so that the pose checks
        // below start with only the first stage active.
        model->SetActive(true);
        NeedAnimator(model, "", {"Idle", "Take"});
        // Anchor 0 carries wood, anchor i the products of floor i.
        Node* carry = Need(model, "Carry");
        ASSERT_NE(carry, nullptr);
        ASSERT_EQ(carry->ChildCount(), 11u);
        const Box3 box = MeshBounds(*model);
        EXPECT_NEAR(box.max.y - box.min.y, 1.6f, 0.12f) << "height";
        EXPECT_NEAR(box.min.y, 0.0f, 0.02f) << "feet on the ground";
        EXPECT_GT(carry->LocalPosition().z, 0.15f) << "carried in front";
        model->SetActive(k == 0);
    }

    // Poses: idle stands still, walking swings the legs, carrying holds the arms forward.
    Node* model = step->Child(0);
    ASSERT_NE(model, nullptr);
    Animator* anim = model->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    Node* leg = Need(model, "LegL");
    Node* arm = Need(model, "Body/ArmL");
    ASSERT_TRUE(leg && arm);
    // Plays one second and returns how far the x component of the leg's rotation travels. That is
    // a quaternion component, not an angle: a swing of 15° to each side about x gives ±0.13, a
    // range of 0.26. The call also moves the animator on, so armForward has to be read after it to
    // see the pose of the new state.
    const auto legSwing = [&] {
        // A quaternion component lies between -1 and 1, so the first sample replaces both start
        // values.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 60; ++i) {
            anim->Step(FRAME);
            const float x = leg->LocalRotation().x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        return hi - lo;
    };
    // The fourth component is 0, so only rotation and scale apply and the arm's position drops
    // out. An unscaled arm hanging down gives about 0 and one held level gives 0.4; the 0.3 asked
    // for below means it is raised by roughly 49° or more.
    const auto armForward = [&] { return (arm->WorldMatrix() * glm::vec4(0, -0.4f, 0, 0)).z; };

    // The four combinations of Idle and Take run in sequence on one animator, and a parameter
    // keeps its value until it is set again. The last case, standing with a load, relies on Take
    // still being true.
    anim->SetBool("Idle", true);
    anim->SetBool("Take", false);
    EXPECT_LT(legSwing(), 0.01f) << "idle";
    EXPECT_LT(std::abs(armForward()), 0.1f);
    anim->SetBool("Idle", false);
    EXPECT_GT(legSwing(), 0.2f) << "walk";
    anim->SetBool("Take", true);
    EXPECT_GT(legSwing(), 0.2f) << "carry walk";
    EXPECT_GT(armForward(), 0.3f) << "arms forward while carrying";
    anim->SetBool("Idle", true);
    EXPECT_LT(legSwing(), 0.01f) << "standing with a load";
    EXPECT_GT(armForward(), 0.3f);
}

TEST_F(PropTemplatesTest, TruckHasItsBedLayersWheelsAndCab) {
    Node* root = Build("Prefab/Modles/truck");
    ASSERT_NE(root, nullptr);
    Node* wood = Need(root, "wood");
    ASSERT_NE(wood, nullptr);
    // One layer per modelID (wood and every floor), each with its slots in the open bed.
    ASSERT_EQ(wood->ChildCount(), static_cast<size_t>(ITEMS));
    const Box3 truck = MeshBounds(*root);
    for (size_t m = 0; m < wood->ChildCount(); ++m) {
        Node* layer = wood->Child(m);
        EXPECT_EQ(layer->LocalPosition(), glm::vec3(0.0f)) << "layers are stacked by the code";
        ASSERT_GE(layer->ChildCount(), 4u);
        for (size_t s = 0; s < layer->ChildCount(); ++s) {
            // Column 3 of a world matrix is the node's position. Bringing it into the truck's
            // frame makes it comparable with the truck's bounds and the cab's place, however deep
            // the slot lies.
            const glm::vec3 p = glm::vec3(root->WorldToLocalMatrix() * layer->Child(s)->WorldMatrix()[3]);
            EXPECT_LT(std::abs(p.x), 0.95f);
            EXPECT_GT(p.z, truck.min.z);
            EXPECT_LT(p.z, Need(root, "Cab")->LocalPosition().z) << "behind the cab";
        }
    }
    const glm::vec3 size = truck.max - truck.min;
    EXPECT_NEAR(size.z, 5.0f, 0.4f) << "length";
    EXPECT_NEAR(truck.min.y, 0.0f, 0.02f);
    for (int w = 1; w <= 4; ++w)
        Need(root, "Wheel" + std::to_string(w));
    const auto colours = Colours(*Need(root, "Cab"));
    EXPECT_TRUE(
        std::any_of(colours.begin(), colours.end(), [](auto c) { return SameColour(c, Hex("#2E86C1")); }));

    // Wheels turn only while it drives.
    Animator* anim = NeedAnimator(root, "", {"Move"});
    ASSERT_NE(anim, nullptr);
    Node* wheel = root->Find("Wheel1");
    // Taken as a copy, since the wheel's rotation changes later. While parked, ten steps must
    // leave it exactly equal, without any tolerance.
    const glm::quat parked = wheel->LocalRotation();
    for (int i = 0; i < 10; ++i)
        anim->Step(FRAME);
    EXPECT_EQ(wheel->LocalRotation(), parked);
    anim->SetBool("Move", true);
    for (int i = 0; i < 10; ++i)
        anim->Step(FRAME);
    EXPECT_NE(wheel->LocalRotation(), parked);
}

TEST_F(PropTemplatesTest, ItemsHaveBothLooksFitTheirLayerAndLookApart) {
    // Each pass adds one entry, so the index is the item number. A failed ASSERT ends the whole
    // test, so the comparisons after the loop run only on a complete list.
    std::vector<std::vector<glm::vec4>> looks;
    for (int k = 0; k < ITEMS; ++k) {
        const std::string path = "Prefab/Product/wood_" + std::to_string(k);
        SCOPED_TRACE(path);
        Node* root = Build(path);
        ASSERT_NE(root, nullptr);
        Node* normal = Need(root, "normalWood");
        Node* gold = Need(root, "goldWood");
        ASSERT_TRUE(normal && gold);
        EXPECT_TRUE(normal->ActiveSelf());
        EXPECT_FALSE(gold->ActiveSelf()) << "exactly one look shows";

        const Box3 box = MeshBounds(*normal);
        const glm::vec3 size = box.max - box.min;
        EXPECT_NEAR(box.min.y, 0.0f, 0.02f) << "stands on its slot";
        EXPECT_LE(size.y, LAYER_HEIGHTS[static_cast<size_t>(k)] + 0.01f) << "taller than its stacking step";
        // Only the longer horizontal side is held to 0.38 to 0.66; a long, narrow item passes.
        EXPECT_GE(std::max(size.x, size.z), 0.38f) << "across";
        EXPECT_LE(std::max(size.x, size.z), 0.66f) << "across";
        looks.push_back(Colours(*normal));

        // The gold look: the same item in gold tones, with a sparkle.
        normal->SetActive(false);
        gold->SetActive(true);
        const Box3 goldBox = MeshBounds(*gold);
        // Both corners are compared, not just the sizes, so a gold look of the right size that
        // sits elsewhere fails too.
        EXPECT_LT(glm::length(goldBox.max - box.max) + glm::length(goldBox.min - box.min), 0.01f);
        for (const glm::vec4& c : Colours(*gold))
            EXPECT_TRUE(c.r > 0.85f && c.g > 0.65f && c.b < 0.35f)
                << "not gold: " << c.r << "," << c.g << "," << c.b;
        std::vector<ParticleEffect*> fx;
        gold->GetComponentsInChildren(fx);
        EXPECT_EQ(fx.size(), 1u);
        root->DestroyImmediate();
    }
    // No two items share their set of colours.
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            // The sizes are compared first because std::equal reads as many entries from the
            // second list as the first one has. The colours are matched position by position.
            const bool same = looks[a].size() == looks[b].size() &&
                              std::equal(looks[a].begin(), looks[a].end(), looks[b].begin(), SameColour);
            EXPECT_FALSE(same) << "wood_" << a << " and wood_" << b;
        }
    // Each floor's product wears its machine's colour.
    for (int k = 1; k < ITEMS; ++k) {
        const glm::vec4 main = Hex(MACHINE_COLOURS[static_cast<size_t>(k)]);
        const auto& c = looks[static_cast<size_t>(k)];
        const bool has =
            std::any_of(c.begin(), c.end(), [&](auto x) { return glm::length(glm::vec3(x - main)) < 0.12f; });
        EXPECT_TRUE(has) << "wood_" << k;
    }
}

TEST_F(PropTemplatesTest, CoinPopRisesAndShrinksAwayWithinItsTwoSeconds) {
    Node* root = Build("Prefab/Particle/coinCount");
    ASSERT_NE(root, nullptr);
    Need(root, "Pop/txtEarn");
    Animator* anim = root->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    Node* pop = Need(root, "Pop");
    ASSERT_NE(pop, nullptr);
    anim->Step(FRAME);
    const float startY = pop->LocalPosition().y;
    // With the step above this is 61 frames, just past one second. The second loop brings it to
    // 122 frames, just past two.
    for (int i = 0; i < 60; ++i)
        anim->Step(FRAME);
    EXPECT_GT(pop->LocalPosition().y, startY + 0.4f) << "rises";
    EXPECT_NEAR(pop->LocalScale().x, 1.0f, 0.05f) << "full size while shown";
    for (int i = 0; i < 61; ++i)
        anim->Step(FRAME);
    EXPECT_LT(pop->LocalScale().x, 0.05f) << "gone by the time the pop is cleared";
    // A pooled pop replays from the start.
    anim->ResetToStart();
    anim->Step(FRAME);
    EXPECT_NEAR(pop->LocalPosition().y, startY, 0.05f);
}
