#pragma once
// The forest ground of one factory scene instance: a square grid of 40-unit tiles that follows the
// platform. Entering a tile refills the grid around it; tiles more than 120 units from the
// platform go back to the pool with their trees, grass and stones. Trees may be touched only on
// the tiles the platform is on. Every 120 s the owner asks for a gold tree ahead of the platform.

#include "engine/scene/Node.h"
#include "scene/Quadtree.h"

#include <functional>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Collider;
}
class FactoryView;
class TreeView;
class TriggerEnterProxy;

class GroundView {
public:
    static constexpr float TREE_SPACING = 3.0f;
    static constexpr float GOLD_CLEARING = 10.0f;
    // A tile holds at most this many trees, and its gold tree on top.
    static constexpr int MAX_TREES_PER_TILE = 59;
    // Tries at a free spot for one tree before it is left out (a full tile must not hang the game).
    static constexpr int PLACEMENT_TRIES = 400;

    GroundView(engine::Node* groundTR, std::function<void()> checkAction = {});
    ~GroundView();
    GroundView(const GroundView&) = delete;
    GroundView& operator=(const GroundView&) = delete;

    void SetData(FactoryView* view);
    void GenerateGround();
    void UpdateGrounds(const glm::vec3& centre);
    engine::Node* GetGround();
    bool IsGroundActive(const glm::vec3& position) const;
    void SpawnItem(engine::Node* tile, bool isFell);
    glm::vec3 GetRandomPositionInArea(const glm::vec3& centre, bool isTree) const;
    void OnTileEnter(engine::Collider& other, engine::Node* tile);
    void OnTileExit(engine::Collider& other, engine::Node* tile);
    void SpawnGoldTree(bool isForce);
    void RecycleGoldTree();
    // Every tile, tree and decoration back to the pool (the forest is rebuilt in another look).
    void RecycleAll();

    FactoryView* currentFactoryView = nullptr;
    engine::Node* GroundTR = nullptr;
    glm::ivec2 gridSize{5, 5};
    int groundSize = 40;
    float recycleDistance = 120.0f;
    std::vector<engine::Node*> activeGrounds;
    // By tile; a parked tile keeps its entry, emptied (RecycleAll drops them all).
    std::unordered_map<engine::Node*, std::vector<TreeView*>> treesDic;
    std::unordered_map<engine::Node*, std::vector<engine::Node*>> otherDic;
    TreeView* GoldTree = nullptr;
    std::function<void()> checkAction;

    // Figures for the run's summary and the tests.
    size_t LiveTreeCount() const;
    size_t MaxLiveTrees() const { return m_maxLiveTrees; }
    size_t MaxTiles() const { return m_maxTiles; }
    size_t MinTilesAfterEntry() const { return m_minTilesAfterEntry; }
    int GoldTreesPlanted() const { return m_goldPlanted; }
    // Tiles taken from the pool since the start.
    size_t TilesMade() const { return m_tilesMade; }
    bool GoldTreeWaiting() const { return m_goldWaiting; }
    const std::string& Look() const { return m_look; }
    // Whether the platform is on this tile now.
    bool IsOnTile(const engine::Node* tile) const;

private:
    std::string Suffix() const;
    // The tree template of this instance's parity ("tree_1", "tree_2").
    std::string TreeName() const;
    engine::Node* Platform() const;
    // `variant`: the world look to build a tree in (its other looks are left out of the copy).
    engine::Node* Take(const std::string& name, engine::Node* parent, std::string_view variant = {});
    void RecycleTile(size_t index);
    void NoteFigures(bool afterEntry);
    void SendArrow();

    std::string m_look;
    std::unordered_map<const engine::Node*, int> m_contacts; // platform colliders on each tile
    std::set<std::string> m_broken;                          // templates that could not be built
    bool m_goldWaiting = false;
    bool m_goldWaitingForced = false;
    int m_goldPlanted = 0;
    size_t m_tilesMade = 0;
    size_t m_maxLiveTrees = 0;
    size_t m_maxTiles = 0;
    size_t m_minTilesAfterEntry = SIZE_MAX;
    Quadtree m_spacing{{}, 3, 0}; // the spacing index of the tile being scattered
};
