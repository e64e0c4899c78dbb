// The forest ground: the first grid, tiles recycled and refilled as the platform crosses tile
// edges in any direction, tree colliders following the platform, and the bounds of the forest.
#include "SceneFixture.h"

#include "scene/TreeView.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

using namespace scene_test;
using engine::Node;

namespace {

class GroundViewTest : public SceneTest {
protected:
    size_t low = SIZE_MAX, high = 0; // the tile counts seen by ExpectSoundGrid
    void SetUp() override {
        Boot();
        Frames(2);
    }
    Node* TileAt(float x, float z) {
        for (Node* tile : Ground().activeGrounds)
            if (glm::distance(tile->Position(), glm::vec3(x, 0, z)) < 0.1f)
                return tile;
        return nullptr;
    }
    // Moves the platform to a point, heading along `degrees` (0 is +z), and lets the physics see it.
    void PutPlatform(const glm::vec3& at, float degrees = 0.0f, int frames = 2) {
        PlatformNode().SetPosition(at);
        PlatformNode().SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
        Frames(frames);
    }
    // Every invariant of the grid at this moment.
    void ExpectSoundGrid(const std::string& where) {
        const auto& tiles = Ground().activeGrounds;
        const glm::vec3 p = PlatformNode().Position();
        for (size_t i = 0; i < tiles.size(); ++i) {
            const glm::vec3 t = tiles[i]->Position();
            EXPECT_NEAR(std::fmod(std::abs(t.x), 40.0f), 0.0f, 0.01f) << where;
            EXPECT_NEAR(std::fmod(std::abs(t.z), 40.0f), 0.0f, 0.01f) << where;
            for (size_t j = i + 1; j < tiles.size(); ++j)
                EXPECT_GT(glm::distance(t, tiles[j]->Position()), 0.1f)
                    << where << ": two tiles in one place";
            // Recycled beyond 120 at each entry; the platform moves at most a tile and its own
            // length between two entries.
            EXPECT_LE(glm::distance(t, p), 120.0f + 40.0f * 1.5f) << where;
        }
        // The tile under the platform and its eight neighbours always stand.
        const float cx = std::round(p.x / 40.0f) * 40.0f, cz = std::round(p.z / 40.0f) * 40.0f;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz)
                EXPECT_NE(TileAt(cx + 40.0f * dx, cz + 40.0f * dz), nullptr)
                    << where << ": no tile at " << cx + 40.0f * dx << ", " << cz + 40.0f * dz;
        low = std::min(low, tiles.size());
        high = std::max(high, tiles.size());
        EXPECT_GE(tiles.size(), 25u) << where;
        EXPECT_LE(tiles.size(), 36u) << where;
        EXPECT_LE(Ground().LiveTreeCount(), tiles.size() * GroundView::MAX_TREES_PER_TILE + 1) << where;
    }
};

TEST_F(GroundViewTest, TheFirstGridIsCentredOnThePlatformWithStumpsUnderAndBehindIt) {
    ASSERT_EQ(Ground().activeGrounds.size(), 25u);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            Node* tile = TileAt(-80.0f + 40.0f * i, -80.0f + 40.0f * j);
            ASSERT_NE(tile, nullptr) << i << ", " << j;
            const auto& trees = Ground().treesDic.at(tile);
            EXPECT_GE(trees.size(), 50u);
            EXPECT_LE(trees.size(), 59u);
            const bool stumps = i == 2 && j <= 2;
            for (const TreeView* tree : trees) {
                EXPECT_EQ(tree->IsFellOver, stumps) << i << ", " << j;
                EXPECT_EQ(tree->Trunk->ActiveSelf(), stumps);
                EXPECT_EQ(tree->Tree->ActiveSelf(), !stumps);
            }
        }
}

TEST_F(GroundViewTest, TilesFollowThePlatformInEveryDirectionItCanTurn) {
    // Straight runs along the axes and the diagonals, from the start each time.
    for (float heading = 0.0f; heading < 360.0f; heading += 45.0f) {
        const glm::vec3 dir(std::sin(glm::radians(heading)), 0.0f, std::cos(glm::radians(heading)));
        glm::vec3 p = PlatformNode().Position();
        for (int step = 0; step < 120; ++step) {
            p += dir * 2.0f;
            PutPlatform(p, heading, 1);
            if (step > 40)
                ExpectSoundGrid("heading " + std::to_string(static_cast<int>(heading)) + " step " +
                                std::to_string(step));
        }
        ExpectSoundGrid("heading " + std::to_string(static_cast<int>(heading)));
    }
    // And a full turn on a circle: every heading in between.
    glm::vec3 p = PlatformNode().Position();
    for (int step = 0; step < 360; ++step) {
        const float heading = static_cast<float>(step);
        p += glm::vec3(std::sin(glm::radians(heading)), 0.0f, std::cos(glm::radians(heading))) * 1.5f;
        PutPlatform(p, heading, 1);
        if (step % 30 == 0)
            ExpectSoundGrid("circle " + std::to_string(step));
    }
    RecordProperty("tiles", std::to_string(low) + " to " + std::to_string(high));
}

TEST_F(GroundViewTest, EnteringATileFillsOnlyTheMissingTilesOfItsGrid) {
    const size_t before = Ground().activeGrounds.size();
    std::vector<std::pair<Node*, glm::vec3>> old;
    for (Node* tile : Ground().activeGrounds)
        old.emplace_back(tile, tile->Position());
    // From the centre tile straight on into the tile ahead: one new row of five at z = 120, and
    // the two back corners (80.0 + 40 in x, 90 behind) more than 120 away.
    PutPlatform({0, 0, 30}, 0.0f, 2);
    EXPECT_NE(TileAt(0, 120), nullptr);
    EXPECT_NE(TileAt(80, 120), nullptr);
    EXPECT_EQ(TileAt(-80, -80), nullptr);
    EXPECT_EQ(TileAt(80, -80), nullptr);
    EXPECT_NE(TileAt(0, -80), nullptr);
    EXPECT_EQ(Ground().activeGrounds.size(), before + 5 - 2);
    // The tiles that stay are the same objects with the same trees, not rebuilt; the two that went
    // came back from the pool as tiles of the new row.
    size_t kept = 0;
    for (const auto& [tile, position] : old)
        if (Node* now = TileAt(position.x, position.z)) {
            EXPECT_EQ(now, tile);
            ++kept;
        }
    EXPECT_EQ(kept, before - 2);
}

TEST_F(GroundViewTest, OnlyTheTilesUnderThePlatformHaveTouchableTrees) {
    PutPlatform({40, 0, 0}, 0.0f, 3);
    Node* east = TileAt(40, 0);
    ASSERT_NE(east, nullptr);
    auto& trees = Ground().treesDic.at(east);
    ASSERT_FALSE(trees.empty());
    TreeView* downed = trees.back();
    // Trees the platform landed on are already falling; every other one can be touched.
    for (TreeView* tree : trees)
        EXPECT_EQ(tree->ColliderEnabled(), !tree->IsFell && !tree->IsFellOver);
    for (Node* tile : Ground().activeGrounds) {
        if (tile == east)
            continue;
        for (TreeView* tree : Ground().treesDic.at(tile))
            EXPECT_FALSE(tree->ColliderEnabled());
    }
    // Leaving turns them all off; coming back turns on those still standing.
    PutPlatform({120, 0, 0}, 90.0f, 3);
    for (TreeView* tree : trees)
        EXPECT_FALSE(tree->ColliderEnabled());
    downed->FellOver(true);
    PutPlatform({40, 0, 0}, 0.0f, 3);
    EXPECT_FALSE(downed->ColliderEnabled());
    for (TreeView* tree : trees)
        EXPECT_EQ(tree->ColliderEnabled(), !tree->IsFell && !tree->IsFellOver);
}

} // namespace
