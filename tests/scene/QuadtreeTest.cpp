// The spacing index of the tree scatter.
#include "scene/Quadtree.h"

#include "engine/core/Random.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(QuadtreeTest, RefusesPointsCloserThanTheSpacingOnTheirPath) {
    Quadtree tree({-20, -20, 40, 40}, 3, 0);
    tree.Insert({5, 0, 5});
    EXPECT_TRUE(tree.IsOverlapping({6, 0, 5}, 3.0f));
    EXPECT_TRUE(tree.IsOverlapping({5, 0, 7.9f}, 3.0f));
    EXPECT_FALSE(tree.IsOverlapping({5, 0, 8.0f}, 3.0f)); // exactly the spacing is allowed
    EXPECT_FALSE(tree.IsOverlapping({-5, 0, -5}, 3.0f));
}

TEST(QuadtreeTest, AScatterKeepsEveryPairApartWithinAQuarter) {
    // The tile's own scatter: 59 trees at spacing 3 on a 40 x 40 tile, after the index split.
    engine::Random random(11);
    Quadtree tree({-20, -20, 40, 40}, 3, 0);
    std::vector<glm::vec3> kept;
    while (kept.size() < 59) {
        const glm::vec3 p(random.Range(-20.0f, 20.0f), 0.0f, random.Range(-20.0f, 20.0f));
        if (tree.IsOverlapping(p, 3.0f))
            continue;
        tree.Insert(p);
        kept.push_back(p);
    }
    EXPECT_TRUE(tree.HasChildren()); // more than 20 points: it split
    auto quarter = [](const glm::vec3& p) { return (p.x < 0 ? 0 : 2) + (p.z < 0 ? 0 : 1); };
    for (size_t i = 0; i < kept.size(); ++i)
        for (size_t j = i + 1; j < kept.size(); ++j)
            if (quarter(kept[i]) == quarter(kept[j])) {
                EXPECT_GE(glm::distance(kept[i], kept[j]), 3.0f) << i << " and " << j;
            }
}

TEST(QuadtreeTest, SplitsPastTwentyAndKeepsMidLinePointsInTheParent) {
    Quadtree tree({0, 0, 40, 40}, 3, 0);
    tree.Insert({20, 0, 7}); // on the x mid line
    for (int i = 0; i < 20; ++i)
        tree.Insert({2.0f + static_cast<float>(i % 5) * 3.0f, 0, 2.0f + static_cast<float>(i / 5) * 3.0f});
    ASSERT_TRUE(tree.HasChildren());
    ASSERT_EQ(tree.Points().size(), 1u);
    EXPECT_EQ(tree.Points()[0], glm::vec3(20, 0, 7));
    EXPECT_EQ(tree.Child(1)->Points().size(), 20u); // the low-x low-z quarter
    EXPECT_EQ(tree.GetChildIndex({10, 0, 30}), 0);
    EXPECT_EQ(tree.GetChildIndex({10, 0, 10}), 1);
    EXPECT_EQ(tree.GetChildIndex({30, 0, 10}), 2);
    EXPECT_EQ(tree.GetChildIndex({30, 0, 30}), 3);
    EXPECT_EQ(tree.GetChildIndex({10, 0, 20}), -1);
    // A point on a mid line is compared with the parent's points only.
    EXPECT_TRUE(tree.IsOverlapping({20, 0, 8}, 3.0f));
}

TEST(QuadtreeTest, StopsSplittingAtTheDepthBound) {
    Quadtree tree({0, 0, 40, 40}, 1, 0);
    for (int i = 0; i < 30; ++i)
        tree.Insert({1.0f + static_cast<float>(i) * 0.3f, 0, 1.0f});
    ASSERT_TRUE(tree.HasChildren());
    EXPECT_FALSE(tree.Child(1)->HasChildren()); // depth 1 is the bound
    EXPECT_EQ(tree.Child(1)->Points().size(), 30u);
}

} // namespace

// A tree reused for the next tile behaves as a fresh one over its new rectangle: nothing of the
// last scatter is left, and it splits again past twenty points.
TEST(QuadtreeTest, AResetTreeIsEmptyOverItsNewRectangle) {
    Quadtree tree({0, 0, 40, 40}, 3, 0);
    for (int i = 0; i < 30; ++i)
        tree.Insert({1.0f + static_cast<float>(i), 0, 5.0f + static_cast<float>(i % 7)});
    ASSERT_TRUE(tree.HasChildren());
    tree.Reset({100, 100, 40, 40});
    EXPECT_FALSE(tree.HasChildren());
    EXPECT_TRUE(tree.Points().empty());
    EXPECT_FALSE(tree.IsOverlapping({1.0f, 0, 5.0f}, 1.0f)) << "the last tile's points are gone";
    for (int i = 0; i < 21; ++i)
        tree.Insert({101.0f + static_cast<float>(i) * 0.5f, 0, 101.0f});
    ASSERT_TRUE(tree.HasChildren());
    EXPECT_TRUE(tree.Points().empty()) << "every point below the new middle lines";
    const std::function<size_t(const Quadtree&)> count = [&](const Quadtree& node) {
        size_t n = node.Points().size();
        for (int c = 0; c < 4 && node.HasChildren(); ++c)
            n += count(*node.Child(c));
        return n;
    };
    EXPECT_EQ(count(*tree.Child(1)), 21u) << "all in low x, low z of the new rectangle";
    EXPECT_EQ(count(tree), 21u);
    EXPECT_TRUE(tree.IsOverlapping({101.2f, 0, 101.0f}, 0.5f));
}
