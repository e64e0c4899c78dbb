/*
 * Keeps a patch of forest tiles around the moving platform and plants the gold tree in it. SetData
 * lays the first grid; after that, the platform's first contact with a tile drives the work:
 * UpdateGrounds recycles distant tiles and fills the gaps, the tile's trees get their colliders,
 * and a waiting gold tree is tried again. Tiles, trees and decorations come from the object pool,
 * so the lists in treesDic and otherDic must match what stands on each tile. GoldTree points into
 * one of those lists and is cleared when its tree is recycled.
 */
#include "scene/GroundView.h"

#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/FactoryInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "meta/TutorialMgr.h"
#include "scene/FactoryView.h"
#include "scene/Quadtree.h"
#include "scene/TreeView.h"
#include "scene/TriggerEnterProxy.h"
#include "scene/WorldLook.h"

#include <algorithm>

using engine::Node;

namespace {
constexpr const char* FOLDER = "Modles";
}

GroundView::GroundView(Node* groundTR, std::function<void()> action)
    : GroundTR(groundTR), checkAction(std::move(action)) {}

GroundView::~GroundView() = default;

std::string GroundView::Suffix() const {
    // Templates alternate with the factory's parity: FactoryID 3 uses "1" and FactoryID 4 uses
    // "2". With no view or factory bound it falls back to "1".
    const bool odd = !currentFactoryView || !currentFactoryView->factoryInfo ||
                     currentFactoryView->factoryInfo->FactoryID % 2 != 0;
    return odd ? "1" : "2";
}

std::string GroundView::TreeName() const {
    return "tree_" + Suffix();
}

Node* GroundView::Platform() const {
    return currentFactoryView ? currentFactoryView->PlatformTR : nullptr;
}

Node* GroundView::Take(const std::string& name, Node* parent, std::string_view variant) {
    // A name that failed once is refused from then on without asking the pool, so callers must be
    // ready for null at each call.
    if (m_broken.contains(name))
        return nullptr;
    Node* node = ObjectPool::Instance().GetVariant(FOLDER, name, variant, parent, false);
    if (!node)
        m_broken.insert(name); // logged once by the pool; the forest goes on without it
    return node;
}

void GroundView::SetData(FactoryView* view) {
    const std::string& look = WorldLooks::Current().name;
    if (view != currentFactoryView) {
        currentFactoryView = view;
        if (look != m_look)
            ObjectPool::Instance().DestroyOtherVariants(TreeName(), look);
        // The look is stored before the ground is generated, because GetGround and SpawnItem read
        // the tile colour and the tree variant from it.
        m_look = look;
        GenerateGround();
    } else if (look != m_look) {
        // The instance is shown in another world: the same forest, grown again in that world's look.
        m_look = look;
        // The old trees leave the tile lists before the pool is told to destroy the other looks,
        // so no list keeps a pointer to a destroyed tree.
        RecycleAll();
        ObjectPool::Instance().DestroyOtherVariants(TreeName(), m_look);
        GenerateGround();
    } else {
        // The instance was hidden: its tiles heard no exits, so contacts are counted afresh.
        m_contacts.clear();
        // With the counts back at zero the colliders go off too; the next first contact with a
        // tile turns them on for its standing trees.
        for (Node* tile : activeGrounds)
            for (TreeView* tree : treesDic[tile])
                tree->SetColliderEnabled(false);
    }
    // A gold tree still standing gets its arrow sent again. Otherwise the message goes out without
    // a target, which is also the case after RecycleAll has cleared GoldTree.
    if (GoldTree && !GoldTree->IsFellOver) {
        SendArrow();
    } else {
        Send::SendMsg(SendType::ArrowTo);
        if (currentFactoryView)
            currentFactoryView->InShowGoldTree = false;
    }
}

void GroundView::GenerateGround() {
    Node* platform = Platform();
    const glm::vec3 p = platform ? platform->Position() : glm::vec3(0.0f);
    const int s = groundSize, gx = gridSize.x, gz = gridSize.y;
    // Half the grid's span, so that the tiles are centred on the platform. Three tiles of size 20,
    // for example, give 20 and so offsets of -20, 0 and 20.
    const int hx = (s * (gx - 1)) / 2, hz = (s * (gz - 1)) / 2;
    for (int i = 0; i < gx; ++i)
        for (int j = 0; j < gz; ++j) {
            Node* tile = GetGround();
            if (!tile)
                return;
            tile->SetPosition({p.x - static_cast<float>(hx) + static_cast<float>(i * s), p.y,
                               p.z - static_cast<float>(hz) + static_cast<float>(j * s)});
            activeGrounds.push_back(tile);
            // Trees are felled on the middle column from its low z end up to the centre: in a 3 by
            // 3 grid, the tiles at i = 1 with j = 0 and 1. The tile is positioned first because
            // SpawnItem scatters around its position.
            SpawnItem(tile, i == gx / 2 && j <= gz / 2);
        }
    NoteFigures(false);
}

Node* GroundView::GetGround() {
    Node* tile = Take("ground_" + Suffix(), GroundTR);
    if (!tile)
        return nullptr;
    ++m_tilesMade;
    // A reused tile still has its proxy; a second one would report each contact twice and upset
    // the counts in m_contacts.
    if (!tile->GetComponent<TriggerEnterProxy>()) {
        auto* proxy = tile->AddComponent<TriggerEnterProxy>();
        proxy->onTriggerEnter = [this](engine::Collider& other, Node* node) { OnTileEnter(other, node); };
        proxy->onTriggerExit = [this](engine::Collider& other, Node* node) { OnTileExit(other, node); };
    }
    // The colour is set on each take, as a reused tile may still wear another world's.
    if (Node* ground = tile->Find("ground"))
        if (auto* renderer = ground->GetComponent<engine::MeshRenderer>())
            renderer->SetColor(WorldLooks::Get(m_look).ground);
    return tile;
}

bool GroundView::IsGroundActive(const glm::vec3& position) const {
    // The tolerance absorbs rounding in computed grid positions. Height counts too, so a tile at
    // another y is not a match.
    for (const Node* tile : activeGrounds)
        if (glm::distance(tile->Position(), position) < 0.1f)
            return true;
    return false;
}

glm::vec3 GroundView::GetRandomPositionInArea(const glm::vec3& c, bool /*isTree*/) const {
    const float half = static_cast<float>(groundSize / 2);
    engine::Random& random = engine::Random::Shared();
    const float x = random.Range(c.x - half, c.x + half);
    const float z = random.Range(c.z - half, c.z + half);
    return {x, c.y, z};
}

void GroundView::SpawnItem(Node* tile, bool isFell) {
    const glm::vec3 centre = tile->Position();
    const int half = groundSize / 2;
    Quadtree& spacing = m_spacing; // reused tile after tile
    spacing.Reset({centre.x - static_cast<float>(half), centre.z - static_cast<float>(half),
                   static_cast<float>(groundSize), static_cast<float>(groundSize)});
    engine::Random& random = engine::Random::Shared();
    std::vector<TreeView*>& trees = treesDic[tile];
    trees.clear();
    // This is the number of trees to try for, not a promise: a tree that finds no free spot is
    // skipped and the tile ends up with fewer.
    const int count = random.Range(50, MAX_TREES_PER_TILE + 1);
    const std::string treeName = TreeName();
    for (int k = 0; k < count; ++k) {
        glm::vec3 point;
        bool found = false;
        // Random points are drawn until one keeps TREE_SPACING from the trees already placed. The
        // limit on tries stops a crowded tile from looping forever.
        for (int attempt = 0; attempt < PLACEMENT_TRIES && !found; ++attempt) {
            point = GetRandomPositionInArea(centre, true);
            found = !spacing.IsOverlapping(point, TREE_SPACING);
        }
        if (!found) {
            engine::Log::Debug("GroundView: no free spot for a tree on a tile after " +
                               std::to_string(PLACEMENT_TRIES) + " tries; it is left out");
            continue;
        }
        spacing.Insert(point);
        Node* node = Take(treeName, tile, m_look);
        if (!node)
            break;
        auto* tree = node->GetOrAddComponent<TreeView>();
        if (!tree->Init(false)) {
            // A template without its parts: thrown away whole, and not asked for again.
            m_broken.insert(treeName);
            node->DestroyImmediate();
            break;
        }
        // Look and position are set on each use, since a pooled tree may come from another place.
        tree->SetLook(m_look, random);
        node->SetPosition(point);
        trees.push_back(tree);
    }
    if (isFell)
        for (TreeView* tree : trees)
            tree->FellOver(true);

    std::vector<Node*>& others = otherDic[tile];
    others.clear();
    const int decorations = random.Range(8, 16);
    const std::string grassName = "grass_" + Suffix();
    // Decorations skip the spacing test and may overlap trees or each other. A failed take moves
    // on rather than stopping, because the other kind may still be available.
    for (int k = 0; k < decorations; ++k) {
        const bool grass = random.Value() > 0.5f;
        const glm::vec3 point = GetRandomPositionInArea(centre, false);
        Node* node = Take(grass ? grassName : "stone", tile);
        if (!node)
            continue;
        node->SetPosition(point);
        node->SetLocalEulerAngles({0.0f, random.Range(0.0f, 360.0f), 0.0f});
        node->SetLocalScale(glm::vec3(random.Range(0.8f, 1.3f)));
        others.push_back(node);
    }
}

// The main screen's arrow needs the gold tree and the platform it measures from.
void GroundView::SendArrow() {
    Send::SendMsg(SendType::ArrowTo, {GoldTree->GetNode(), Platform()});
}

bool GroundView::IsOnTile(const Node* tile) const {
    // A tile without an entry has not been touched and counts as off.
    auto it = m_contacts.find(tile);
    return it != m_contacts.end() && it->second > 0;
}

void GroundView::OnTileEnter(engine::Collider& other, Node* tile) {
    Node* platform = Platform();
    Node* otherNode = other.GetNode();
    if (!platform || !otherNode || !otherNode->IsChildOf(platform))
        return;
    // Each of the platform's colliders reports its own contact; the platform is on the tile from
    // the first one in until the last one out.
    if (m_contacts[tile]++ > 0)
        return;
    // With two platform colliders the count goes 0, 1, 2 and only the first gets this far. The
    // grid is renewed around the entered tile, so new tiles line up with those already there.
    UpdateGrounds(tile->Position());
    // Not a tree that is already falling either: touched again, it would start shaking and
    // never finish its fall.
    if (auto it = treesDic.find(tile); it != treesDic.end())
        for (TreeView* tree : it->second)
            if (!tree->IsFellOver && !tree->IsFell)
                tree->SetColliderEnabled(true);
    // The retry comes after UpdateGrounds so that freshly laid tiles can be chosen, and after this
    // tile's contact is counted so that it can't be.
    if (m_goldWaiting)
        SpawnGoldTree(m_goldWaitingForced);
    if (checkAction)
        checkAction();
}

void GroundView::OnTileExit(engine::Collider& other, Node* tile) {
    Node* platform = Platform();
    Node* otherNode = other.GetNode();
    if (!platform || !otherNode || !otherNode->IsChildOf(platform))
        return;
    auto contact = m_contacts.find(tile);
    // An exit may arrive after the counts were reset by SetData or RecycleTile; ignoring it keeps
    // the count from going below zero.
    if (contact == m_contacts.end() || contact->second <= 0)
        return;
    if (--contact->second > 0)
        return;
    if (auto it = treesDic.find(tile); it != treesDic.end())
        for (TreeView* tree : it->second)
            tree->SetColliderEnabled(false);
}

void GroundView::RecycleTile(size_t index) {
    Node* tile = activeGrounds[index];
    if (auto it = treesDic.find(tile); it != treesDic.end()) {
        for (TreeView* tree : it->second) {
            // This test needs GoldTree, so it comes before the pointer is cleared. Only a gold
            // tree still standing withdraws the arrow; a fallen one is just forgotten.
            if (tree == GoldTree && tree->isGold && !tree->IsFellOver) {
                Send::SendMsg(SendType::ArrowTo);
                if (currentFactoryView)
                    currentFactoryView->InShowGoldTree = false;
            }
            if (tree == GoldTree)
                GoldTree = nullptr;
            tree->Recycle();
        }
        // Emptied, not erased: the pool hands the tile out again, and its lists keep their room.
        it->second.clear();
    }
    if (auto it = otherDic.find(tile); it != otherDic.end()) {
        for (Node* other : it->second)
            ObjectPool::Instance().Recycle(other, true);
        it->second.clear();
    }
    if (auto it = m_contacts.find(tile); it != m_contacts.end())
        it->second = 0; // kept for the tile's next use, as its lists are
    ObjectPool::Instance().Recycle(tile, true);
    // Later tiles move down by one index, so callers recycling several tiles must go from the
    // back.
    activeGrounds.erase(activeGrounds.begin() + static_cast<std::ptrdiff_t>(index));
}

void GroundView::UpdateGrounds(const glm::vec3& centre) {
    Node* platform = Platform();
    const glm::vec3 p = platform ? platform->Position() : centre;
    // Distance is measured from the platform, while the new grid is centred on the entered tile.
    // Recycling comes first so that the tiles it frees can be used again below.
    for (size_t i = activeGrounds.size(); i-- > 0;)
        if (glm::distance(activeGrounds[i]->Position(), p) > recycleDistance)
            RecycleTile(i);
    const int s = groundSize, gx = gridSize.x, gz = gridSize.y;
    const int hx = (s * (gx - 1)) / 2, hz = (s * (gz - 1)) / 2;
    for (int i = 0; i < gx; ++i)
        for (int j = 0; j < gz; ++j) {
            const glm::vec3 position(centre.x - static_cast<float>(hx) + static_cast<float>(i * s), centre.y,
                                     centre.z - static_cast<float>(hz) + static_cast<float>(j * s));
            // Tiles still in place keep their trees, felled ones included; only gaps are filled,
            // and always with standing trees.
            if (IsGroundActive(position))
                continue;
            Node* tile = GetGround();
            if (!tile)
                return;
            tile->SetPosition(position);
            activeGrounds.push_back(tile);
            SpawnItem(tile, false);
        }
    NoteFigures(true);
}

void GroundView::RecycleAll() {
    while (!activeGrounds.empty())
        RecycleTile(activeGrounds.size() - 1);
    // A full reset drops the map entries as well, unlike RecycleTile, which keeps them for reuse.
    treesDic.clear();
    otherDic.clear();
    m_contacts.clear();
    GoldTree = nullptr;
    m_goldWaiting = false;
}

void GroundView::SpawnGoldTree(bool isForce) {
    // One standing gold tree is enough, so an unforced request ends here and any waiting one is
    // dropped. A forced request passes this check and the tutorial's.
    if (!isForce && GoldTree && !GoldTree->IsFellOver) {
        m_goldWaiting = false;
        return;
    }
    if (!isForce && TutorialMgr::InBaseTutorial()) {
        // The timer has already stopped for this tree: it comes once the base tutorial is over.
        m_goldWaiting = true;
        m_goldWaitingForced = false;
        engine::Log::Debug("GroundView: the base tutorial runs; the gold tree waits for the next tile entry");
        return;
    }
    Node* platform = Platform();
    if (!platform)
        return;
    const glm::vec3 p = platform->Position(), forward = platform->Forward();
    std::vector<Node*> candidates;
    for (Node* tile : activeGrounds) {
        auto it = treesDic.find(tile);
        if (it == treesDic.end() || it->second.empty())
            continue;
        const glm::vec3 to = tile->Position() - p;
        // Only tiles within about 45 degrees of the platform's heading qualify. Facing +z, an
        // offset of (10, 0, 10) gives 0.707 and passes, while (20, 0, 10) gives 0.447 and fails.
        // The length test avoids normalising a zero vector when the platform stands at a tile's
        // centre.
        if (glm::length(to) < 1e-4f || glm::dot(forward, glm::normalize(to)) <= 0.7f)
            continue;
        // The first tree's collider stands for the whole tile, as they are switched together.
        // IsOnTile covers a first tree that had fallen and so stayed off.
        if (it->second.front()->ColliderEnabled() || IsOnTile(tile))
            continue;
        candidates.push_back(tile);
    }
    std::optional<Node*> pick = candidates.empty() ? std::nullopt : ToolMgr::RandomObject(candidates);
    if (!pick) {
        // Nothing ahead yet (the platform is turning, or at a tile edge): the next tile entry tries again.
        m_goldWaiting = true;
        m_goldWaitingForced = isForce;
        engine::Log::Debug("GroundView: no tile ahead for the gold tree; it waits for the next tile entry");
        return;
    }
    m_goldWaiting = false;
    Node* tile = *pick;
    const glm::vec3 q = GetRandomPositionInArea(tile->Position(), true);
    std::vector<TreeView*>& trees = treesDic[tile];
    // Trees within GOLD_CLEARING of the chosen point are felled to make room. The gold tree joins
    // the list later, so it can't fell itself.
    for (TreeView* tree : trees)
        if (!tree->IsFellOver && glm::distance(tree->GetNode()->Position(), q) < GOLD_CLEARING)
            tree->FellOver(false);
    Node* node = Take("gold tree", tile);
    // The waiting flag is already off, so a missing template ends the request instead of trying
    // again at each tile entry.
    if (!node)
        return;
    auto* gold = node->GetOrAddComponent<TreeView>();
    if (!gold->Init(true)) {
        m_broken.insert("gold tree");
        node->DestroyImmediate();
        return;
    }
    gold->SetLook(m_look, engine::Random::Shared());
    node->SetPosition(q);
    GoldTree = gold;
    // Being in the tile's list gives the gold tree its collider on entry and sends it back to the
    // pool with the tile.
    trees.push_back(gold);
    ++m_goldPlanted;
    SendArrow();
}

void GroundView::RecycleGoldTree() {
    for (Node* tile : activeGrounds) {
        auto it = treesDic.find(tile);
        if (it == treesDic.end())
            continue;
        std::vector<TreeView*>& trees = it->second;
        // Walking backwards keeps the remaining indices valid after the erase. A gold tree that
        // has already fallen stays until its tile is recycled.
        for (size_t i = trees.size(); i-- > 0;) {
            TreeView* tree = trees[i];
            if (tree == GoldTree && tree->isGold && !tree->IsFellOver) {
                if (currentFactoryView)
                    currentFactoryView->InShowGoldTree = false;
                // Out of the tile's list too: the pool may hand the object to another tile.
                tree->Recycle();
                trees.erase(trees.begin() + static_cast<std::ptrdiff_t>(i));
                GoldTree = nullptr;
            }
        }
    }
}

size_t GroundView::LiveTreeCount() const {
    size_t count = 0;
    // Felled trees and the gold tree count as well, as long as they are in a tile's list.
    for (const auto& [tile, trees] : treesDic)
        count += trees.size();
    return count;
}

void GroundView::NoteFigures(bool afterEntry) {
    m_maxLiveTrees = std::max(m_maxLiveTrees, LiveTreeCount());
    m_maxTiles = std::max(m_maxTiles, activeGrounds.size());
    // The lowest tile count is taken only after a tile entry, once distant tiles have gone and
    // gaps are filled.
    if (afterEntry)
        m_minTilesAfterEntry = std::min(m_minTilesAfterEntry, activeGrounds.size());
}
