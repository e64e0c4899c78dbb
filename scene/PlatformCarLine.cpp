// The platform's production line and station: wood from the forest rides the line paths, workers
// lift it off and put their products back (each put paid), and whatever reaches the end is stacked
// on the station for the truck (wood paid there).

#include "config/RefEnums.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "economy/FactoryInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "scene/EarnLabel.h"
#include "scene/EarnStack.h"
#include "scene/FactoryCollectUI.h"
#include "scene/FactoryView.h"
#include "scene/FxEarnProxy.h"
#include "scene/LinePathProxy.h"
#include "scene/PlatformCar.h"
#include "scene/ProductView.h"

#include <algorithm>

using engine::Node;

// Child order is the key to everything read here: child n of "Line" becomes path n, and child k of
// "packetProduct" becomes the station layer of model k. The lists are appended to and not cleared
// first, so this must run once per platform.
void PlatformCar::InitLine() {
    Node* self = GetNode();
    lineProduct = self->Find("lineProduct");
    if (!lineProduct)
        lineProduct = Node::Create("lineProduct", self); // items need a parent even without the part
    if (Node* line = self->Find("Line"))
        for (size_t i = 0; i < line->ChildCount(); ++i) {
            auto* path = line->Child(i)->GetOrAddComponent<LinePathProxy>();
            path->Init();
            pathList.push_back(path);
        }
    productParent = self->Find("packetProduct");
    if (productParent)
        for (size_t k = 0; k < productParent->ChildCount(); ++k) {
            Node* layerNode = productParent->Child(k);
            if (!layerNode)
                continue;
            PutProduct& layer = packetListDic[static_cast<int>(k)];
            layer.parent = layerNode;
            // The layer's children are empty slots: their poses say where items rest, and their
            // number is the layer's capacity.
            for (size_t i = 0; i < layerNode->ChildCount(); ++i)
                layer.products.push_back(layerNode->Child(i));
            productCountList.push_back(0);
        }
    if (Node* coins = self->Find("coin"))
        for (size_t i = 0; i < coins->ChildCount(); ++i)
            coinList.push_back(coins->Child(i));
    collectPoint = self->Find("CollectPoint");
    if (Node* label = self->Find("collectUI"))
        factoryCollectUI = std::make_unique<FactoryCollectUI>(label);
    inUseProductList.reserve(256);
    earnProxyList.reserve(64);
    m_landing.reserve(64);
}

// The wood figures count before the path check, so a platform without paths still counts the wood
// it makes.
void PlatformCar::ProductItem(bool isGold) {
    ++s_woodItems;
    if (isGold)
        ++s_goldWoodItems;
    if (pathList.empty())
        return;
    // Paths are used in turn, and the step comes before the use: from lineID 0 with three paths,
    // the items go to paths 1, 2, 0, 1.
    lineID = lineID + 1;
    if (lineID >= static_cast<int>(pathList.size()))
        lineID = 0;
    if (ProductView* item = GetProduct(isGold))
        item->Use(lineID, 0.0f);
}

// The item joins inUseProductList at once, so the next UpdateLine moves it. The caller must
// therefore follow with Use, or a pooled item keeps the path and distance of its last ride. The
// price is fixed here from the factory's gain at this moment, 0 without a factory.
ProductView* PlatformCar::GetProduct(bool isGold) {
    Node* node = ObjectPool::Instance().GetGO("Product", "wood_0", lineProduct, false);
    if (!node)
        return nullptr;
    auto* item = node->GetOrAddComponent<ProductView>();
    node->SetLocalPosition(glm::vec3(1.0f));
    node->SetLocalScale(glm::vec3(1.0f));
    item->Init(this, 0, factoryInfo ? factoryInfo->gain : 0.0, isGold);
    inUseProductList.push_back(item);
    return item;
}

// The result refers to the shared curPoint, which the next call overwrites, so use or copy it
// before sampling again.
const PointData& PlatformCar::GetPoint(int pathID, float distance, float& progress) {
    if (pathID < 0 || pathID >= static_cast<int>(pathList.size())) {
        curPoint.Reset();
        // An unknown path reports its end, so m_Update hands the item to the station instead of
        // leaving it stuck on the line.
        progress = 1.0f;
        return curPoint;
    }
    curPoint.SetData(pathList[static_cast<size_t>(pathID)]->GetLocalPointByDistance(distance, progress));
    return curPoint;
}

// Erasing entry 4 of 6 shifts only entry 5, which has already moved this frame, so no item is
// skipped or moved twice. The inner bound check covers a list that shrank by more than one.
void PlatformCar::UpdateLine() {
    // From the last to the first: an item that reaches the station leaves the list.
    for (size_t i = inUseProductList.size(); i-- > 0;)
        if (i < inUseProductList.size())
            inUseProductList[i]->m_Update();
}

void PlatformCar::Pay(double price, bool isGold) {
    if (!factoryInfo)
        return;
    // AddCoin applies its own multiplier, so the amount really paid is read as a difference. A
    // gold item priced 10 passes 20, and under a boost of 2 adds 40 to s_paid.
    const double before = factoryInfo->Coin();
    factoryInfo->AddCoin(price * (isGold ? 2.0 : 1.0));
    ++s_payments;
    s_paid += factoryInfo->Coin() - before;
}

// During its hop the item waits in m_landing, outside inUseProductList, so UpdateLine does not
// pull it along the path against the tween. The landing callback moves it to the line and pays for
// it.
void PlatformCar::AddLineProduct(ProductView* item, int pathID, float dis) {
    if (!item)
        return;
    // The hop runs in the parent's frame, so the new parent must be set before it starts.
    item->GetNode()->SetParent(lineProduct, true);
    item->Use(pathID, dis);
    float progress = 0.0f;
    const PointData& p = GetPoint(pathID, dis, progress);
    // Listed before the hop starts, so ClearLine can recycle an item caught in the air.
    m_landing.push_back(item);
    item->LocalMoveTo(
        p.pos, p.euler, 0.0f,
        [this, item] {
            // The item leaves m_landing before it joins the line: in both lists, ClearLine would
            // recycle it twice.
            m_landing.erase(std::remove(m_landing.begin(), m_landing.end(), item), m_landing.end());
            // A second entry would advance the item twice per frame.
            if (std::find(inUseProductList.begin(), inUseProductList.end(), item) == inUseProductList.end())
                inUseProductList.push_back(item);
            Pay(item->price, item->isGold);
            ShowEarn(item->price, item->isGold, item->GetNode()->Position() + glm::vec3(0.0f, 1.0f, 0.0f));
        },
        false);
}

// Only unlists the item, which stays active for whoever lifted it. An item that is not on the line
// is ignored.
void PlatformCar::RemoveProduct(ProductView* item) {
    auto it = std::find(inUseProductList.begin(), inUseProductList.end(), item);
    if (it != inUseProductList.end())
        inUseProductList.erase(it);
}

void PlatformCar::AddToStation(int productID, ProductView* item) {
    if (productParent) {
        // A pulse still running would fight the new one over the same scale. The last step is 1.0,
        // so repeated arrivals do not leave the station resized.
        shakeTw.Kill();
        shakeTw = engine::Tweens::ScalePulse(productParent, {{1.05f, 0.1f}, {0.97f, 0.2f}, {1.0f, 0.1f}});
    }
    Send::SendMsg(SendType::AddAchievement, {AchievementType::Product, productID, 1});
    auto it = std::find(inUseProductList.begin(), inUseProductList.end(), item);
    if (it == inUseProductList.end())
        return;
    // Unlisted before stacking, because AddPacketItem may recycle the item and UpdateLine would
    // then go on moving a pooled node.
    inUseProductList.erase(it);
    AddPacketItem(item);
}

// A layer out of range counts as empty, so ClearLine can ask for any model it finds in
// productListDic.
int PlatformCar::StationCount(int layer) const {
    return layer >= 0 && layer < static_cast<int>(productCountList.size()) ? productCountList[layer] : 0;
}

size_t PlatformCar::StationTotal() const {
    size_t total = 0;
    for (int count : productCountList)
        total += static_cast<size_t>(count);
    return total;
}

// Orders the shown layers from the fullest to the emptiest by share of slots, not by count: 3 of 4
// (0.75) lies below 5 of 10 (0.5). The sort is stable, so equally full layers do not swap places.
void PlatformCar::SortStation() {
    auto ratio = [this](int m) {
        const size_t slots = packetListDic[m].products.size();
        return slots ? static_cast<float>(productCountList[m]) / static_cast<float>(slots) : 0.0f;
    };
    std::stable_sort(showProductList.begin(), showProductList.end(),
                     [&](int a, int b) { return ratio(a) > ratio(b); });
    float h = 0.0f;
    // Each layer stands above the steps of those before it: with steps of 0.4 and 0.3, the third
    // layer sits at 0.7.
    for (int m : showProductList) {
        packetListDic[m].parent->SetLocalPosition({0.0f, h, 0.0f});
        h += ProductOffsetY(m);
    }
}

void PlatformCar::AddPacketItem(ProductView* item) {
    const int m = item->modelID;
    // Wood is paid on arrival, before the room check, so it earns even when the station is full.
    // Other products are paid in AddLineProduct, when they land on the line.
    if (m == 0) {
        Pay(item->price, item->isGold);
        Node* marker = coinList.empty() ? nullptr
                                        : coinList[static_cast<size_t>(std::clamp(
                                              item->pathID, 0, static_cast<int>(coinList.size()) - 1))];
        ShowEarn(item->price, item->isGold, marker ? marker->Position() : item->GetNode()->Position());
    }
    auto layer = packetListDic.find(m);
    // The layer must be found before its count is read, since the index has no range check of its
    // own. Nothing is stacked while InCollect is set.
    if (!InCollect && layer != packetListDic.end() &&
        productCountList[static_cast<size_t>(m)] < static_cast<int>(layer->second.products.size())) {
        int& count = productCountList[static_cast<size_t>(m)];
        // The count doubles as the index of the next free slot: with 3 items stacked, the new one
        // takes slot 3.
        Node* slot = layer->second.products[static_cast<size_t>(count)];
        // The slot's pose is local to the layer, so the item is parented there before the pose is
        // copied.
        item->GetNode()->SetParent(layer->second.parent, true);
        item->GetNode()->SetLocalPosition(slot->LocalPosition());
        item->GetNode()->SetLocalRotation(slot->LocalRotation());
        ++count;
        productListDic[m].push_back(item);
        if (std::find(showProductList.begin(), showProductList.end(), m) == showProductList.end())
            showProductList.push_back(m);
        SortStation();
        ++s_stationItems;
        return;
    }
    ++s_stationDropped;
    item->Recycle();
}

// Takes the newest item of the last shown layer, the emptiest at the last sort. Nothing is sorted
// here, so repeated calls drain that layer before moving to the next. With a count of 3 it returns
// entry 2, and the pointer stays in the list until the layer is empty.
ProductView* PlatformCar::GetPacketProduct() {
    if (showProductList.empty())
        return nullptr;
    const int m = showProductList.back();
    int& count = productCountList[static_cast<size_t>(m)];
    if (count <= 0)
        return nullptr;
    --count;
    std::vector<ProductView*>& items = productListDic[m];
    ProductView* item =
        static_cast<size_t>(count) < items.size() ? items[static_cast<size_t>(count)] : nullptr;
    if (count == 0) {
        items.clear();
        showProductList.pop_back();
    }
    return item;
}

void PlatformCar::ShowEarn(double gain, bool isGold, const glm::vec3& position) {
    Node* parent = coinList.empty() ? GetNode() : coinList.front()->Parent();
    Node* node = ObjectPool::Instance().GetGO("Particle", "coinCount", parent, false);
    if (!node)
        return;
    const float dx = popJitter.Range(-0.5f, 0.5f);
    const glm::vec3 base{position.x + dx, position.y, position.z};
    node->SetPosition(base);
    node->SetLocalEulerAngles(glm::vec3(0.0f));
    auto* pop = node->GetOrAddComponent<FxEarnProxy>();
    pop->SetData(gain, isGold, this);
    // Lifted clear of the pops rising nearby, so each amount stays readable.
    pop->base = base;
    // Only pops in use with a box to show are avoided. The new pop is skipped, as a reused one may
    // still be listed and would dodge itself.
    std::vector<EarnBox> live;
    live.reserve(earnProxyList.size());
    for (const FxEarnProxy* other : earnProxyList)
        if (other != pop && other->State == ItemState::InUse)
            if (const std::optional<EarnBox> box = other->Box())
                live.push_back(*box);
    // Its animation has just been put back to its start.
    const glm::vec3 textAt = pop->TextPosition();
    if (const std::optional<EarnBox> unlifted = pop->BoxAt(textAt); unlifted && !live.empty()) {
        // A lift the camera cannot see (behind it) counts as the unlifted place.
        const float lift = EarnStack::Lift(
            [&](float up) { return pop->BoxAt(textAt + glm::vec3(0.0f, up, 0.0f)).value_or(*unlifted); },
            live);
        node->SetPosition(base + glm::vec3(0.0f, lift, 0.0f));
    }
    if (std::find(earnProxyList.begin(), earnProxyList.end(), pop) == earnProxyList.end())
        earnProxyList.push_back(pop);
}

void PlatformCar::HideEarn(FxEarnProxy* pop) {
    auto it = std::find(earnProxyList.begin(), earnProxyList.end(), pop);
    if (it != earnProxyList.end())
        earnProxyList.erase(it);
}

// A hidden or replaced platform keeps nothing on its line or station.
void PlatformCar::ClearLine() {
    shakeTw.Kill();
    while (!earnProxyList.empty()) {
        FxEarnProxy* pop = earnProxyList.back();
        pop->ClearData();
        // Removes the pop only if ClearData has not already done so through HideEarn, so the loop
        // ends either way.
        if (!earnProxyList.empty() && earnProxyList.back() == pop)
            earnProxyList.pop_back();
    }
    for (ProductView* item : inUseProductList)
        item->Recycle();
    inUseProductList.clear();
    for (ProductView* item : m_landing) // their hop ends with the recycle: no payment follows
        item->Recycle();
    m_landing.clear();
    for (auto& [m, items] : productListDic) {
        // Entries from the count upwards were handed out by GetPacketProduct and belong to their
        // taker, so they are not recycled here.
        const int count = StationCount(m);
        for (int i = 0; i < count && i < static_cast<int>(items.size()); ++i)
            items[static_cast<size_t>(i)]->Recycle();
        items.clear();
    }
    std::fill(productCountList.begin(), productCountList.end(), 0);
    // Runs before showProductList is emptied, as that list tells which layers were raised.
    for (int m : showProductList)
        packetListDic[m].parent->SetLocalPosition(glm::vec3(0.0f));
    showProductList.clear();
    InCollect = false;
    if (factoryCollectUI)
        factoryCollectUI->ClearData();
}
