/*
 * Turns the walkable and obstacle shapes below a node into a Detour navigation mesh and answers
 * nearest-point and path queries on it. Build gathers triangles and obstacle footprints in the
 * node's own frame, runs them through the Recast stages, each fed by the one before, and packs the
 * result for Detour. The old mesh is released first and the new one is stored only near the end,
 * so a failed build leaves none. Queries test m_query alone, because mesh and query are set and
 * cleared together. Points passed in and returned are in the surface's frame, not the world's.
 */
#include "engine/nav/NavSurface.h"

#include "engine/core/Log.h"
#include "engine/nav/NavShape.h"
#include "engine/scene/Node.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

constexpr unsigned short WALK_FLAG = 1;
// Longest polygon corridor FindPath can hold. A longer one is cut short by Detour and so does not
// end in the target polygon, which makes FindPath report it as incomplete.
constexpr int MAX_PATH_POLYS = 256;
constexpr int MAX_CORNERS = 128;

// Triangles and obstacle footprints gathered from the shapes, in the surface's frame.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    struct Footprint {
        std::vector<float> verts; // x, y, z per corner; y unused
        float hmin, hmax;
    };
    std::vector<Footprint> obstacles;

    // Returns the index of the new vertex: the first call leaves three floats in `verts`, and 3 /
    // 3 - 1 gives 0.
    int AddVertex(const glm::vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    glm::vec3 Vertex(int i) const {
        return {verts[size_t(i) * 3], verts[size_t(i) * 3 + 1], verts[size_t(i) * 3 + 2]};
    }
    // Winds the triangle so that its Recast normal, cross(b - a, c - a), points along `outward`.
    void AddTriangle(int a, int b, int c, const glm::vec3& outward) {
        const glm::vec3 n = glm::cross(Vertex(b) - Vertex(a), Vertex(c) - Vertex(a));
        // Swapping two corners reverses the normal. Testing the result, rather than relying on
        // corner order, keeps the winding right even when a node's scale mirrors the shape. Recast
        // judges slope from this normal, so a wrong winding would turn a floor into an unwalkable
        // underside.
        if (glm::dot(n, outward) < 0.0f)
            std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
};

// Recast objects must go back through their own rcFree function; the overload for the pointer type
// picks it, so each early return in Build frees what was allocated so far.
struct RcDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RcPtr = std::unique_ptr<T, RcDeleter>;

// Monotone chain: sorts by x, then y, and builds the lower chain left to right and the upper one
// back again. Popping on a cross product of zero also drops duplicates and points in the middle of
// an edge. The eight corners of an upright unit box, seen from above as four points each given
// twice, become (0,0), (1,0), (1,1), (0,1). Expects at least one point.
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> pts) {
    std::sort(pts.begin(), pts.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // A point is pushed at most once per pass, so twice the input is room enough for both chains.
    std::vector<glm::vec2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f)
            --k;
        hull[k++] = pts[i];
    }
    // Starts at the second last point, because the last one already ends the lower chain. The
    // limit `t` stops this pass from popping points that belong to that chain.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f)
            --k;
        hull[k++] = pts[i];
    }
    // The upper chain ends on the starting point again, so that repeat is dropped.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// Obstacles become a flat outline with a height range and are never rasterised; planes and boxes
// become triangles. The matrix takes the shape's local points straight into the surface's frame.
void AddShape(const NavShape& shape, const glm::mat4& toSurface, float climb, Geometry& geo) {
    const glm::vec3 c = shape.Center();
    // With the absolute value, a negative size gives the same shape as its positive counterpart.
    const glm::vec3 h = glm::abs(shape.Size()) * 0.5f;
    auto place = [&](const glm::vec3& local) { return glm::vec3(toSurface * glm::vec4(local, 1.0f)); };

    if (shape.GetKind() == NavShape::Kind::Obstacle) {
        std::vector<glm::vec2> footprint;
        float ymin = INFINITY, ymax = -INFINITY;
        // The bits of i choose the sign on each axis: i = 5, binary 101, is the corner at +x, -y,
        // +z.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 p =
                place(c + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
            footprint.push_back({p.x, p.z});
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
        const std::vector<glm::vec2> hull = ConvexHull(footprint);
        if (hull.size() < 3)
            return; // no area
        Geometry::Footprint fp;
        for (const glm::vec2& p : hull)
            fp.verts.insert(fp.verts.end(), {p.x, 0.0f, p.y});
        // Recast cuts floor whose height lies within this range, so the range reaches one climb
        // below the obstacle. With the bottom at 0.2 and a climb of 0.3 it starts at -0.1, and a
        // floor at 0 is cut; with the bottom at 0.5 it starts at 0.2, and that floor stays
        // walkable.
        fp.hmin = ymin - climb;
        fp.hmax = ymax;
        geo.obstacles.push_back(std::move(fp));
        return;
    }

    const glm::vec3 center = place(c);
    if (shape.GetForm() == NavShape::Form::Plane) {
        int v[4];
        // The plane ignores the y size. Its corners are numbered by sign bits, so 0 and 3 are
        // opposite and the two triangles below share that diagonal.
        for (int i = 0; i < 4; ++i)
            v[i] = geo.AddVertex(place(c + glm::vec3(i & 1 ? h.x : -h.x, 0.0f, i & 2 ? h.z : -h.z)));
        // A w of 0 transforms a direction without translation. Only the sign of its dot product
        // with the normal is used, so its length does not matter. A plane turned upside down gets
        // a downward normal and is not walkable.
        const glm::vec3 up = glm::vec3(toSurface * glm::vec4(0, 1, 0, 0));
        geo.AddTriangle(v[0], v[1], v[3], up);
        geo.AddTriangle(v[0], v[3], v[2], up);
        return;
    }
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] =
            geo.AddVertex(place(c + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z)));
    // Faces by the bit that is fixed on them: bit 0 = x, bit 1 = y, bit 2 = z.
    static const int FACES[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // Neighbouring corners in a row of the table differ in one bit, so each row runs round its
    // face and can be split along the diagonal from its first to its third corner.
    for (const auto& f : FACES) {
        const glm::vec3 faceCenter =
            (geo.Vertex(v[f[0]]) + geo.Vertex(v[f[1]]) + geo.Vertex(v[f[2]]) + geo.Vertex(v[f[3]])) * 0.25f;
        // From the middle of the box to the middle of a face is outward for any rotation or scale
        // with some thickness, as the box stays convex.
        const glm::vec3 outward = faceCenter - center;
        geo.AddTriangle(v[f[0]], v[f[1]], v[f[2]], outward);
        geo.AddTriangle(v[f[0]], v[f[2]], v[f[3]], outward);
    }
}

// Shapes that count: enabled, on nodes active below the surface (the surface's own activation and
// its parents' do not matter, so a hidden platform can be prepared before it is shown).
void Collect(const Node& node, const glm::mat4& toSurface, float climb, Geometry& geo) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const auto* shape = dynamic_cast<const NavShape*>(node.ComponentAt(i));
        if (shape && shape->Enabled() && !shape->IsDestroyPending())
            AddShape(*shape, toSurface * node.WorldMatrix(), climb, geo);
    }
    // Skipping a child skips its whole subtree, so shapes below an inactive node are left out even
    // if they are enabled themselves.
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        if (child->ActiveSelf() && !child->IsDestroyPending())
            Collect(*child, toSurface, climb, geo);
    }
}

glm::vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}

} // namespace

NavSurface::NavSurface() = default;
NavSurface::~NavSurface() {
    Release();
}

// The query holds a pointer to the mesh, so it goes first. Detour's free functions accept null, so
// this may run when nothing was built, and clearing the pointers makes HasMesh and the queries
// answer false.
void NavSurface::Release() {
    dtFreeNavMeshQuery(m_query);
    dtFreeNavMesh(m_mesh);
    m_query = nullptr;
    m_mesh = nullptr;
    m_polygonCount = 0;
}

// The stages must keep this order, since each one reads the output of the last. Temporary Recast
// data is owned by RcPtr, while m_mesh and m_query are raw pointers that Release frees.
bool NavSurface::Build() {
    ++m_version;
    Release();
    const NavBuildSettings& s = m_settings;
    const std::string& name = GetNode()->Name();
    // The negated comparisons also reject NaN, which would pass a plain `<= 0` test. The sizes are
    // divisors below, so this must come first.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f ||
        s.agentMaxClimb < 0.0f) {
        Log::Error("NavSurface " + name + ": bad build settings");
        return false;
    }

    Geometry geo;
    const glm::mat4 toSurface = glm::inverse(GetNode()->WorldMatrix());
    // The surface node's own shapes are in its frame already.
    Collect(*GetNode(), toSurface, s.agentMaxClimb, geo);
    // Obstacles alone add no triangles, so they end here too.
    if (geo.tris.empty()) {
        Log::Warning("NavSurface " + name + ": no walkable geometry");
        return false;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Lengths become whole voxels, rounded to the cautious side: headroom and radius up, climb
    // down. The defaults give 1.8 / 0.05 = 36 cells of height, 0.3 / 0.05 = 6 of climb and 0.2 /
    // 0.2 = 1 of radius; a radius of 0.25 would take 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // The region width is squared into an area in cells: 0.8 / 0.2 = 4 gives 16. At least one cell
    // is kept when the setting is smaller than a cell.
    const int regionCells = std::max(1, static_cast<int>(s.minRegionSize / s.cellSize));
    cfg.minRegionArea = regionCells * regionCells;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    const int nverts = static_cast<int>(geo.verts.size() / 3);
    const int ntris = static_cast<int>(geo.tris.size() / 3);
    rcCalcBounds(geo.verts.data(), nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    // Counted in double before Recast converts the size to int, so huge or non-finite bounds are
    // refused here instead of overflowing or asking for a vast allocation. The default limit of
    // 4,000,000 allows 2000 by 2000 cells, which is 400 by 400 units at a cell size of 0.2.
    const double cellsX = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs);
    const double cellsZ = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    if (!std::isfinite(cellsX * cellsZ) || cellsX * cellsZ > static_cast<double>(s.maxCells)) {
        Log::Error("NavSurface " + name + ": walkable area too large for the cell size");
        return false;
    }
    // Here cfg.height is the number of cells along z, not a vertical size.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // False turns off Recast's own logging and timers; failures are noticed through return values.
    rcContext ctx(false);
    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("NavSurface " + name + ": out of memory for the height field");
        return false;
    }
    // Marking only raises triangles within the slope limit to walkable. Steep faces and undersides
    // keep the null area but are still rasterised, so they block headroom and movement.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.verts.data(), nverts, geo.tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, geo.verts.data(), nverts, geo.tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        Log::Error("NavSurface " + name + ": rasterising failed");
        return false;
    }
    // The order matters. The first filter makes low steps above walkable ground walkable again,
    // and the next two take away ledges and places without headroom; run last, the first could
    // undo their work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        Log::Error("NavSurface " + name + ": compacting failed");
        return false;
    }
    // Nothing below reads the solid field, so freeing it now lowers the peak memory of the later
    // stages.
    solid.reset();
    // Obstacles are cut out before erosion, so agents keep their radius from obstacles as from edges.
    // Each footprint grows by half a cell first, so every cell it touches is cut, not only those whose
    // centres it covers: agents then never cut into an obstacle's true outline.
    std::vector<float> grown;
    for (const auto& fp : geo.obstacles) {
        const int n = static_cast<int>(fp.verts.size() / 3);
        // Growing can bevel a sharp corner into extra vertices, so there is room for four times
        // the input: 4 corners are 12 floats, and the buffer holds 48, or 16 vertices. The winding
        // from ConvexHull decides which way the edges move, so its direction must not change.
        grown.assign(fp.verts.size() * 4, 0.0f);
        int count = rcOffsetPoly(fp.verts.data(), n, cfg.cs * 0.5f, grown.data(), n * 4);
        const float* outline = grown.data();
        // If the grown outline did not fit or collapsed, the obstacle is still cut with its true
        // footprint.
        if (count < 3) {
            outline = fp.verts.data();
            count = n;
        }
        rcMarkConvexPolyArea(&ctx, outline, count, fp.hmin, fp.hmax, RC_NULL_AREA, *chf);
    }
    // Regions are grown from the distance field, which must itself be measured after erosion. The
    // 0 is the border size; a mesh of a single tile needs no border.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Log::Error("NavSurface " + name + ": region building failed");
        return false;
    }
    RcPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        Log::Error("NavSurface " + name + ": contour building failed");
        return false;
    }
    RcPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        Log::Error("NavSurface " + name + ": polygon building failed");
        return false;
    }
    RcPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        Log::Error("NavSurface " + name + ": detail mesh building failed");
        return false;
    }
    if (poly->npolys == 0) {
        Log::Warning("NavSurface " + name + ": nothing walkable is left after obstacles and agent radius");
        return false;
    }
    // Recast leaves the flags for the caller to fill, and a default dtQueryFilter rejects a
    // polygon that has none set. Without this step every query would find nothing.
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? WALK_FLAG : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these in world units, not in the voxel counts used in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("NavSurface " + name + ": navigation data could not be created");
        return false;
    }
    m_mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns `data` once init succeeds and frees it along with
    // itself, which is why the class keeps no pointer to it.
    if (!m_mesh || dtStatusFailed(m_mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (m_mesh)
            dtFreeNavMesh(m_mesh);
        else
            dtFree(data);
        m_mesh = nullptr;
        Log::Error("NavSurface " + name + ": navigation mesh could not be created");
        return false;
    }
    m_query = dtAllocNavMeshQuery();
    // 2048 is the size of the search's node pool. A search that runs out of nodes returns its best
    // path so far.
    if (!m_query || dtStatusFailed(m_query->init(m_mesh, 2048))) {
        // Frees the mesh as well, so that a mesh never remains without its query.
        Release();
        Log::Error("NavSurface " + name + ": navigation query could not be created");
        return false;
    }
    m_polygonCount = poly->npolys;
    return true;
}

bool NavSurface::SamplePosition(const glm::vec3& point, glm::vec3& onMesh) const {
    if (!m_query)
        return false;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a reference of 0 when no polygon lies within the extents, so
    // both are checked. `onMesh` is written only when the answer is true.
    if (dtStatusFailed(
            m_query->findNearestPoly(&point.x, &m_settings.queryExtents.x, &filter, &ref, nearest)) ||
        ref == 0)
        return false;
    onMesh = ToVec(nearest);
    return true;
}

// Works in three stages: snap the ends to polygons, find a corridor of polygons between them, then
// pull a straight line of corners through it. On failure `corners` is empty and `complete`, if
// given, is false.
bool NavSurface::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                          bool* complete) const {
    corners.clear();
    if (complete)
        *complete = false;
    if (!m_query)
        return false;
    dtQueryFilter filter;
    const float* extents = &m_settings.queryExtents.x;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(m_query->findNearestPoly(&from.x, extents, &filter, &startRef, start)) ||
        startRef == 0)
        return false;
    // A destination beyond the extents still gets a path towards it: to its nearest reachable point.
    const bool endOnMesh =
        dtStatusSucceed(m_query->findNearestPoly(&to.x, extents, &filter, &endRef, end)) && endRef != 0;
    if (!endOnMesh) {
        endRef = 0;
        rcVcopy(end, &to.x);
    }

    dtPolyRef path[MAX_PATH_POLYS];
    int pathCount = 0;
    const dtPolyRef target = endOnMesh ? endRef : startRef;
    const dtStatus status = m_query->findPath(startRef, target, start, endOnMesh ? end : start, &filter, path,
                                              &pathCount, MAX_PATH_POLYS);
    if (dtStatusFailed(status) || pathCount == 0)
        return false;
    // Detour counts a partial path as success, so arrival is checked separately: the destination
    // was on the mesh, the corridor ends in its polygon, and the result is not marked partial.
    const bool reached =
        endOnMesh && path[pathCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (!reached) {
        // End at the point of the last polygon nearest to where we wanted to go.
        float closest[3];
        if (dtStatusSucceed(m_query->closestPointOnPoly(path[pathCount - 1], &to.x, closest, nullptr)))
            rcVcopy(end, closest);
    }

    float straight[MAX_CORNERS * 3];
    int count = 0;
    // The null arguments leave out the corner flags and polygon references, which are not used
    // here.
    if (dtStatusFailed(m_query->findStraightPath(start, end, path, pathCount, straight, nullptr, nullptr,
                                                 &count, MAX_CORNERS)) ||
        count == 0)
        return false;
    corners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        corners.push_back(ToVec(&straight[i * 3]));
    if (complete)
        *complete = reached;
    return true;
}

} // namespace engine
