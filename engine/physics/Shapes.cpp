/*
 * Builds world-space boxes, spheres and capsules from a node's matrix and answers overlap and ray
 * queries on them. Each builder also fills in the bounds, which ShapesOverlap compares first to
 * reject distant pairs cheaply; RaycastShape goes straight to the exact test. Two boxes meet in a
 * separating-axis test, while the other pairs become a squared distance compared with a squared
 * radius. Ray results are distances only for a direction of unit length, which the sphere and
 * capsule formulas also rely on.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Guards against degenerate input. Where it is compared with a squared length, a segment shorter
// than 0.001 units counts as a point.
constexpr float EPSILON = 1e-6f;

float LengthOr(const glm::vec3& v, float fallback) {
    const float len = glm::length(v);
    return len > EPSILON ? len : fallback;
}

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float lenSq = glm::dot(ab, ab);
    if (lenSq < EPSILON)
        return a;
    const float t = std::clamp(glm::dot(p - a, ab) / lenSq, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1-q1 and p2-q2 (closest points of two segments).
float SegmentSegmentDistSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= EPSILON && e <= EPSILON) {
        return glm::dot(r, r);
    }
    if (a <= EPSILON) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= EPSILON) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments have no unique closest pair, so s starts at 0 and t follows from
            // it. For (0,0,0)-(4,0,0) and (1,1,0)-(1,3,0), s = 16/64 = 0.25 and t = -2/4 = -0.5.
            // Clamping t to 0 moves the second point, so s is projected again: 4/16 = 0.25, and
            // the squared distance is 1.
            s = denom > EPSILON ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

float PointBoxDistSq(const glm::vec3& p, const WorldShape& box) {
    const glm::vec3 local = p - box.center;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Only the part beyond a face counts, so a point inside gives 0. With half extents of 1, a
        // local point (3, 0.5, 2) exceeds by 2 and 1, giving 5.
        const float excess = std::abs(glm::dot(local, box.axis[i])) - box.half[i];
        if (excess > 0.0f)
            sum += excess * excess;
    }
    return sum;
}

// The squared distance from a point of the segment to a box is convex along the segment, so a
// golden-section search finds its minimum; the bracket shrinks to a millionth of the segment.
float SegmentBoxDistSq(const glm::vec3& a, const glm::vec3& b, const WorldShape& box) {
    const glm::vec3 ab = b - a;
    auto f = [&](float t) { return PointBoxDistSq(a + ab * t, box); };
    constexpr float INV_PHI = 0.6180339887f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - INV_PHI * (hi - lo), x2 = lo + INV_PHI * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    // Stops early once a probe lies in the box, since no distance is below 0. The golden ratio
    // lets one probe be reused each round: after [0, 1] shrinks to [0, 0.618], the old x1 at 0.382
    // is just where the new x2 belongs.
    for (int i = 0; i < 30 && f1 > 0.0f && f2 > 0.0f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - INV_PHI * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + INV_PHI * (hi - lo);
            f2 = f(x2);
        }
    }
    // The search only nears the ends of the segment, so they are measured too.
    return std::min({f1, f2, f(0.0f), f(1.0f)});
}

// Separating-axis test of two oriented boxes (the face axes of both and their nine cross products).
bool BoxBoxOverlap(const WorldShape& a, const WorldShape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // The small bias covers nearly parallel edges, whose cross product is close to zero:
            // without it, rounding could report a false gap. It errs towards overlap.
            absR[i][j] = std::abs(r[i][j]) + 1e-5f;
        }
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const float* ea = &a.half.x;
    const float* eb = &b.half.x;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + eb[j])
            return false;
    }
    // The cross products are not normalised; both sides of the comparison scale by the same
    // length, so the result holds.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb)
                return false;
        }
    }
    return true;
}

bool BoxOverlapsCore(const WorldShape& box, const WorldShape& round) {
    const float rr = round.radius * round.radius;
    if (round.type == ColliderType::Sphere)
        return PointBoxDistSq(round.center, box) <= rr;
    return SegmentBoxDistSq(round.segmentA, round.segmentB, box) <= rr;
}

// Sphere and capsule reduce to a segment (a sphere's has zero length) and a radius.
void Core(const WorldShape& s, glm::vec3& a, glm::vec3& b) {
    if (s.type == ColliderType::Sphere) {
        a = b = s.center;
    } else {
        a = s.segmentA;
        b = s.segmentB;
    }
}

// Solves a quadratic whose leading coefficient is 1 for a unit direction, and keeps the nearer
// root. From (0,0,-5) along +z to a unit sphere at the origin, b = -5, cc = 24 and h = 1, so t =
// 4.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float radius, float& t) {
    const glm::vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - radius * radius;
    if (cc < 0.0f)
        return false; // starts inside
    const float h = b * b - cc;
    if (h < 0.0f)
        return false;
    t = -b - std::sqrt(h);
    return t >= 0.0f;
}

// Takes the nearest entry among the side wall and the two cap spheres. The inner half of a cap
// needs no exclusion: a ray from outside crosses the capsule's surface before reaching it, so the
// smaller distance wins.
bool RayCapsule(const glm::vec3& ro, const glm::vec3& rd, const glm::vec3& pa, const glm::vec3& pb, float ra,
                float& t) {
    const glm::vec3 closest = ClosestOnSegment(ro, pa, pb);
    if (glm::dot(ro - closest, ro - closest) < ra * ra)
        return false; // starts inside
    const glm::vec3 ba = pb - pa, oa = ro - pa;
    const float baba = glm::dot(ba, ba);
    bool hit = false;
    float best = 0.0f;
    if (baba > EPSILON) {
        // The cylinder between the caps.
        const float bard = glm::dot(ba, rd), baoa = glm::dot(ba, oa), rdoa = glm::dot(rd, oa),
                    oaoa = glm::dot(oa, oa);
        // Nears zero when the ray runs along the axis; it can then enter only through a cap.
        const float a = baba - bard * bard;
        if (a > EPSILON) {
            const float b = baba * rdoa - baoa * bard;
            const float c = baba * oaoa - baoa * baoa - ra * ra * baba;
            const float h = b * b - a * c;
            if (h >= 0.0f) {
                const float tc = (-b - std::sqrt(h)) / a;
                // Position along the axis scaled by baba, so 0 and baba are the ends and no
                // division is needed.
                const float y = baoa + tc * bard;
                if (tc >= 0.0f && y > 0.0f && y < baba) {
                    hit = true;
                    best = tc;
                }
            }
        }
    }
    for (const glm::vec3& cap : {pa, pb}) {
        float ts = 0.0f;
        if (RaySphere(ro, rd, cap, ra, ts) && (!hit || ts < best)) {
            hit = true;
            best = ts;
        }
    }
    t = best;
    return hit;
}

// Intersects the ray's intervals between the three pairs of opposite faces. Heading straight at a
// face from 5 units before the centre, with half extent 1, gives 4 to 6 on that axis and enters at
// 4.
bool RayBox(const glm::vec3& ro, const glm::vec3& rd, const WorldShape& box, float& t) {
    const glm::vec3 rel = ro - box.center;
    float tEnter = -INFINITY, tExit = INFINITY;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(rel, box.axis[i]);
        const float d = glm::dot(rd, box.axis[i]);
        const float h = box.half[i];
        // A ray parallel to these faces is between them for its whole length or not at all, so it
        // sets no limit.
        if (std::abs(d) < EPSILON) {
            if (o < -h || o > h)
                return false;
            continue;
        }
        float t0 = (-h - o) / d, t1 = (h - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tExit = std::min(tExit, t1);
        if (tEnter > tExit)
            return false;
    }
    if (tEnter < 0.0f)
        return false; // behind, or starts inside
    t = tEnter;
    return true;
}

// Each rotated half edge adds its absolute reach on every world axis. A box of half extents 1
// turned 45 degrees about y reaches 1.414 in x and z, and 1 in y.
Aabb BoundsOfBox(const WorldShape& s) {
    glm::vec3 extent(0.0f);
    for (int i = 0; i < 3; ++i)
        extent += glm::abs(s.axis[i] * s.half[i]);
    return {s.center - extent, s.center + extent};
}

} // namespace

WorldShape WorldShape::Box(const glm::mat4& world, const glm::vec3& localCenter, const glm::vec3& localSize) {
    WorldShape s;
    s.type = ColliderType::Box;
    s.center = glm::vec3(world * glm::vec4(localCenter, 1.0f));
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 column(world[i]);
        const float scale = glm::length(column);
        // A column scaled to nothing has no direction, so a unit axis stands in; the half extent
        // there is about zero.
        s.axis[i] = scale > EPSILON ? column / scale : glm::vec3(i == 0, i == 1, i == 2);
        s.half[i] = std::abs(localSize[i]) * 0.5f * scale;
    }
    s.bounds = BoundsOfBox(s);
    return s;
}

WorldShape WorldShape::Sphere(const glm::mat4& world, const glm::vec3& localCenter, float localRadius) {
    WorldShape s;
    s.type = ColliderType::Sphere;
    s.center = glm::vec3(world * glm::vec4(localCenter, 1.0f));
    // The largest scale is used so that the shape stays round: scales 1, 2, 1 turn radius 0.5 into
    // 1.
    const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                  glm::length(glm::vec3(world[2]))});
    s.radius = std::abs(localRadius) * scale;
    s.segmentA = s.segmentB = s.center;
    s.bounds = {s.center - glm::vec3(s.radius), s.center + glm::vec3(s.radius)};
    return s;
}

WorldShape WorldShape::Capsule(const glm::mat4& world, const glm::vec3& localCenter, float localRadius,
                               float height, int axis) {
    axis = std::clamp(axis, 0, 2);
    WorldShape s;
    s.type = ColliderType::Capsule;
    s.center = glm::vec3(world * glm::vec4(localCenter, 1.0f));
    const glm::vec3 along(world[axis]);
    const float alongScale = LengthOr(along, 0.0f);
    const float radialScale = std::max(glm::length(glm::vec3(world[(axis + 1) % 3])),
                                       glm::length(glm::vec3(world[(axis + 2) % 3])));
    s.radius = std::abs(localRadius) * radialScale;
    // The caps are part of the height, so their radius comes off. At scale 1, height 2 and radius
    // 0.5 leave 0.5 each way; height 0.6 would give -0.2, so it becomes 0 and the capsule acts as
    // a sphere.
    const float halfCore = std::max(0.0f, std::abs(height) * 0.5f * alongScale - s.radius);
    const glm::vec3 dir = alongScale > 0.0f ? along / alongScale : glm::vec3(0.0f);
    s.segmentA = s.center - dir * halfCore;
    s.segmentB = s.center + dir * halfCore;
    s.axis[0] = dir;
    s.bounds = {glm::min(s.segmentA, s.segmentB) - glm::vec3(s.radius),
                glm::max(s.segmentA, s.segmentB) + glm::vec3(s.radius)};
    return s;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (!a.bounds.Overlaps(b.bounds))
        return false;
    const bool aBox = a.type == ColliderType::Box, bBox = b.type == ColliderType::Box;
    if (aBox && bBox)
        return BoxBoxOverlap(a, b);
    if (aBox)
        return BoxOverlapsCore(a, b);
    if (bBox)
        return BoxOverlapsCore(b, a);
    glm::vec3 a0, a1, b0, b1;
    Core(a, a0, a1);
    Core(b, b0, b1);
    const float r = a.radius + b.radius;
    return SegmentSegmentDistSq(a0, a1, b0, b1) <= r * r;
}

bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance) {
    float t = 0.0f;
    bool hit = false;
    switch (shape.type) {
    case ColliderType::Box:
        hit = RayBox(ray.origin, ray.direction, shape, t);
        break;
    case ColliderType::Sphere:
        hit = RaySphere(ray.origin, ray.direction, shape.center, shape.radius, t);
        break;
    case ColliderType::Capsule:
        hit = RayCapsule(ray.origin, ray.direction, shape.segmentA, shape.segmentB, shape.radius, t);
        break;
    }
    // The output is written only on a hit, so a miss leaves the caller's value alone.
    if (!hit || t > maxDistance)
        return false;
    distance = t;
    return true;
}

} // namespace engine
