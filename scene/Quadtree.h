#pragma once
// The spacing index of the tree scatter: a point quadtree over a rectangle of the ground plane
// (its y axis is the world z axis). Lookups follow one path down, so two points on either side of
// a mid line are not compared with each other.

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

struct QuadRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

class Quadtree {
public:
    Quadtree(const QuadRect& boundary, int maxDepth, int depth);

    // Empty again over `boundary`, as if new; the nodes and point lists already made are kept for
    // the next scatter, so a reused tree allocates nothing once it has grown.
    void Reset(const QuadRect& boundary);
    void Insert(const glm::vec3& point);
    // True when a point of the path this point falls into lies closer than minDistance.
    bool IsOverlapping(const glm::vec3& point, float minDistance) const;
    void Subdivide();
    // 0 low-x high-z, 1 low-x low-z, 2 high-x low-z, 3 high-x high-z; -1 on a mid line.
    int GetChildIndex(const glm::vec3& point) const;

    const std::vector<glm::vec3>& Points() const { return points; }
    const Quadtree* Child(int index) const {
        return split ? nodes[static_cast<size_t>(index)].get() : nullptr;
    }
    bool HasChildren() const { return split; }
    int Depth() const { return depth; }

    int maxPointsPerNode = 20;

private:
    QuadRect boundary;
    int maxDepth;
    int depth;
    std::vector<glm::vec3> points;
    std::array<std::unique_ptr<Quadtree>, 4> nodes; // kept over a Reset, in use while split
    bool split = false;
};
