#pragma once
// A navigation mesh in the local frame of its node, built from the NavShapes under that node.
// Everything here (shapes, paths, agents' positions) is expressed in that frame, so when the node
// moves or turns the mesh and the agents on it go along without a rebuild.
//
// Build() is a synchronous full rebuild (Recast); queries run on Detour. Every build, good or not,
// raises Version(), which tells agents that their paths belong to an older mesh.

#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

struct NavBuildSettings {
    float cellSize = 0.2f;    // horizontal voxel size
    float cellHeight = 0.05f; // vertical voxel size
    float agentRadius = 0.2f; // walls and obstacles keep agents this far away (rounded up to whole cells)
    float agentHeight = 1.8f; // headroom needed to pass under something
    float agentMaxClimb = 0.3f;
    float agentMaxSlope = 45.0f; // degrees
    float minRegionSize = 0.8f;  // islands of walkable surface narrower than this are dropped
    glm::vec3 queryExtents{2.0f, 2.0f,
                           2.0f}; // how far off the mesh a point may be and still be snapped onto it
    int64_t maxCells = 4'000'000; // a guard against geometry far larger than a platform
};

class NavSurface : public Component {
public:
    NavSurface();
    ~NavSurface() override;

    const NavBuildSettings& Settings() const { return m_settings; }
    void SetSettings(const NavBuildSettings& settings) { m_settings = settings; }

    // Rebuilds the mesh now. False (with a logged warning or error) when nothing walkable is left;
    // the surface then has no mesh and every path request fails until the next good build.
    bool Build();
    bool HasMesh() const { return m_query != nullptr; }
    uint32_t Version() const { return m_version; }
    int PolygonCount() const { return m_polygonCount; }

    // The nearest point of the mesh within the query extents of `point`.
    bool SamplePosition(const glm::vec3& point, glm::vec3& onMesh) const;
    // The corners of the shortest path from `from` to `to`, both ends included. When `to` cannot
    // be reached the path ends at the reachable point nearest to it and `complete` is false.
    bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                  bool* complete = nullptr) const;

private:
    void Release();

    NavBuildSettings m_settings;
    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    uint32_t m_version = 0;
    int m_polygonCount = 0;
};

} // namespace engine
