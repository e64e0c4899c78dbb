/*
 * Sorts points by x and z into nested quarters, so that a spacing check reads one branch instead
 * of the whole set. Insert walks down to the deepest node that fits the point and splits it once
 * it holds more than maxPointsPerNode. IsOverlapping walks down by the same GetChildIndex rule and
 * tests the points stored at each node it passes.
 */
#include "scene/Quadtree.h"

Quadtree::Quadtree(const QuadRect& boundary_, int maxDepth_, int depth_)
    : boundary(boundary_), maxDepth(maxDepth_), depth(depth_) {}

void Quadtree::Reset(const QuadRect& boundary_) {
    boundary = boundary_;
    points.clear();
    split = false; // the children are reset when a split needs them again
}

int Quadtree::GetChildIndex(const glm::vec3& p) const {
    const float mx = boundary.x + boundary.width / 2.0f;
    const float mz = boundary.y + boundary.height / 2.0f;
    // Both comparisons are strict, so with x 0 and width 100 a point at x = 50 yields -1. The
    // outer edges are not checked: a point outside the rectangle goes to the quarter on its side.
    if (p.x < mx) {
        if (p.z > mz)
            return 0;
        if (p.z < mz)
            return 1;
    } else if (p.x > mx) {
        if (p.z > mz)
            return 3;
        if (p.z < mz)
            return 2;
    }
    return -1;
}

void Quadtree::Subdivide() {
    const float w = boundary.width / 2.0f, h = boundary.height / 2.0f;
    const float x = boundary.x, y = boundary.y;
    // This order must match the numbers GetChildIndex returns.
    const QuadRect quarters[4] = {{x, y + h, w, h}, {x, y, w, h}, {x + w, y, w, h}, {x + w, y + h, w, h}};
    for (size_t i = 0; i < 4; ++i) {
        if (nodes[i])
            nodes[i]->Reset(quarters[i]);
        else
            nodes[i] = std::make_unique<Quadtree>(quarters[i], maxDepth, depth + 1);
        // A new node starts with the default limit, so the parent's is handed down.
        nodes[i]->maxPointsPerNode = maxPointsPerNode;
    }
    split = true;
}

void Quadtree::Insert(const glm::vec3& point) {
    Quadtree* node = this;
    while (node->HasChildren()) {
        const int index = node->GetChildIndex(point);
        if (index < 0)
            break;
        node = node->nodes[static_cast<size_t>(index)].get();
    }
    node->points.push_back(point);
    // The depth limit keeps identical points from splitting nodes without end.
    if (static_cast<int>(node->points.size()) <= node->maxPointsPerNode || node->depth >= node->maxDepth)
        return;
    if (!node->HasChildren())
        node->Subdivide();
    // The points on a mid line stay here, in place; the others go down.
    size_t kept = 0;
    // kept does not pass i, so a kept point overwrites only entries already read.
    for (size_t i = 0; i < node->points.size(); ++i) {
        const glm::vec3 p = node->points[i];
        const int index = node->GetChildIndex(p);
        if (index < 0)
            node->points[kept++] = p;
        else
            node->nodes[static_cast<size_t>(index)]->Insert(p);
    }
    node->points.resize(kept);
}

bool Quadtree::IsOverlapping(const glm::vec3& point, float minDistance) const {
    for (const glm::vec3& p : points)
        if (glm::distance(p, point) < minDistance)
            return true;
    if (HasChildren()) {
        const int index = GetChildIndex(point);
        if (index >= 0)
            return nodes[static_cast<size_t>(index)]->IsOverlapping(point, minDistance);
    }
    return false;
}
