/*
 * Runs the worker's round as a state machine that Update drives through Step. SetData only arms
 * the round; the next Update refreshes the model and starts the first walk. CheckDis ends the
 * walking states, ChangeState does the entry work of a new state, and the move callbacks of the
 * wood end the lift and the loading of the machine. curWoodList holds whatever is in the hands,
 * first the wood and later the products. Init has to run before the round starts, because it finds
 * the models, the anchors and the agent.
 */
#include "scene/WorkerProxy.h"

#include "core/ObjectPool.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "scene/FloorView.h"
#include "scene/PlatformCar.h"
#include "scene/ProductView.h"

#include <algorithm>
#include <cmath>

using engine::Node;

// The models and carry points are looked up once and kept, so a pooled worker can be set up again
// without adding them twice. The anchor map and the listener are renewed on each call.
void WorkerProxy::Init() {
    if (animStepList.empty()) {
        if (Node* step = GetNode()->Find("Step"))
            for (size_t i = 0; i < step->ChildCount(); ++i) {
                Node* model = step->Child(i);
                animStepList.push_back(model->GetComponent<engine::Animator>());
                if (Node* carry = model->Find("Carry"))
                    productPointList.push_back(carry);
            }
        if (animStepList.empty())
            engine::Log::Error(
                "Prefab/Modles/Worker.json: Worker/Step: no worker models; the worker walks unseen");
    }
    curStep = 0;
    m_anim = animStepList.empty() ? nullptr : animStepList.front();
    productPointListDic.clear();
    for (size_t k = 0; k < productPointList.size(); ++k) {
        std::vector<Node*>& anchors = productPointListDic[static_cast<int>(k)];
        for (size_t i = 0; i < productPointList[k]->ChildCount(); ++i) {
            anchors.push_back(productPointList[k]->Child(i));
            // Anchors are only markers: an item takes the anchor's local pose under the same
            // parent, so the anchor itself stays hidden.
            anchors.back()->SetActive(false);
        }
    }
    m_agent = GetNode()->GetOrAddComponent<engine::NavAgent>();
    m_agent->SetArrivalDistance(0.05f);
    // Drops the listener of an earlier Init, so one planned path does not step the worker twice.
    if (m_listener)
        m_agent->RemovePathPlannedListener(m_listener);
    // A step of zero length lets the state react as soon as a path is planned. m_stepping blocks
    // it when the path is planned inside Step, which would otherwise run a second Step within the
    // first.
    m_listener = m_agent->AddPathPlannedListener([this](engine::NavAgent&) {
        if (!m_stepping)
            Step(0.0f);
    });
}

// After this the listener is gone until Init adds it again; enabling the worker alone does not.
void WorkerProxy::OnDisable() {
    if (m_agent && m_listener) {
        m_agent->RemovePathPlannedListener(m_listener);
        m_listener = 0;
    }
}

void WorkerProxy::SetAnim(const char* name, bool value) {
    if (m_anim)
        m_anim->SetBool(name, value);
}

// Picks from the current model's anchors and clamps the index: with three anchors, index 5 gives
// the last one, 2. Null when the model has none, so callers must check.
Node* WorkerProxy::Anchor(int index) const {
    auto it = productPointListDic.find(curStep);
    if (it == productPointListDic.end() || it->second.empty())
        return nullptr;
    return it->second[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(it->second.size()) - 1))];
}

// Brings a node into the navigation surface's own frame, so destinations and distances hold
// however the surface is placed in the world. Without a surface, both sides of a comparison fall
// back to world positions alike.
glm::vec3 WorkerProxy::InSurface(const Node* node) const {
    engine::NavSurface* surface = m_agent ? m_agent->GetSurface() : nullptr;
    if (!surface)
        return node->Position();
    return surface->GetNode()->InverseTransformPoint(node->Position());
}

// view and spawn must not be null, as both are read at once. m_state is left alone and must not be
// ToTakeWood already, or the start in Update would be ignored; Recycle leaves it Idle.
void WorkerProxy::SetData(FloorView* view, Node* spawn, Node* take, Node* collect) {
    floorView = view;
    spawnTr = spawn;
    takeTr = take;
    collectTr = collect;
    inMove = true;
    floorInfo = view->floorInfo;
    platformCar = view->platformCar;
    GetNode()->SetPosition(spawnTr->Position());
    conveyerCheck = false;
    m_lastPos = GetNode()->Position();
    m_startPending = true; // the next frame refreshes and starts the round
}

void WorkerProxy::RefreshData() {
    if (!floorInfo)
        return;
    const int s = floorInfo->GetShowStep();
    if (s != curStep + 1 && !animStepList.empty()) {
        // Steps count from 1 and models from 0, limited to the models there are: step 3 with two
        // models gives 1.
        curStep = std::clamp(s - 1, 0, static_cast<int>(animStepList.size()) - 1);
        // Read from the old model before m_anim changes, so the new one carries on with the same
        // flags.
        const bool idle = m_anim ? m_anim->GetBool("Idle") : false;
        const bool take = m_anim ? m_anim->GetBool("Take") : false;
        for (size_t i = 0; i < animStepList.size(); ++i) {
            engine::Animator* model = animStepList[i];
            if (!model)
                continue;
            if (static_cast<int>(i) == curStep) {
                m_anim = model;
                model->GetNode()->SetActive(true);
                model->ResetToStart();
                model->SetBool("Idle", idle);
                model->SetBool("Take", take);
                // What is in the hands hangs under the old model, which gets hidden, so it moves
                // over to the new one. Wood uses anchor 0, products the anchor of the floor's
                // index.
                if (m_state == WorkerState::ToPutWood && !curWoodList.empty()) {
                    if (Node* anchor = Anchor(0))
                        curWoodList.front()->GetNode()->SetParent(anchor->Parent(), true);
                } else if (m_state == WorkerState::WaitProduct || m_state == WorkerState::ToPutProduct ||
                           m_state == WorkerState::PutProduct) {
                    if (Node* anchor = Anchor(floorView->index))
                        for (ProductView* item : curWoodList)
                            item->GetNode()->SetParent(anchor->Parent(), true);
                }
            } else {
                model->GetNode()->SetActive(false);
            }
        }
    }
    // Level 10 gives 1.5 + 0.06 * 10 = 2.1; an open boost replaces this with a flat 4.0 and
    // ignores the level.
    if (m_agent)
        m_agent->SetMaxSpeed(
            FactoryMgr::Instance().BoostOpen ? 4.0f : 1.5f + 0.06f * static_cast<float>(floorInfo->Level()));
}

// The leg timer restarts even without an agent or target. A failed search is only counted; the
// state stays and CheckDis goes on testing the distance.
void WorkerProxy::GoTo(Node* target) {
    targetTr = target;
    legTime = 0.0f;
    if (!m_agent || !target)
        return;
    m_agent->SetDestination(InSurface(target));
    m_agent->SetCanMove(true);
    if (!m_agent->SearchPath())
        ++failedSearches;
}

void WorkerProxy::ChangeState(WorkerState s) {
    // Asking for the current state again does nothing, so a walk is not searched anew and a timer
    // is not reset.
    if (s == m_state)
        return;
    // Set before the entry work, because that work can change the state again: PutWood with empty
    // hands goes straight on to ToWaitProduct.
    m_state = s;
    switch (s) {
    case WorkerState::Idle:
        SetAnim("Idle", true);
        SetAnim("Take", false);
        break;
    case WorkerState::ToTakeWood:
        SetAnim("Idle", false);
        GoTo(takeTr);
        break;
    case WorkerState::WaitWood:
        SetAnim("Take", false);
        // Opens the take volume that Step tests; TakeWood closes it again.
        conveyerCheck = true;
        break;
    case WorkerState::ToPutWood:
        SetAnim("Idle", false);
        GoTo(spawnTr);
        break;
    case WorkerState::PutWood: {
        SetAnim("Take", false);
        if (curWoodList.empty() || !floorView->ProcessingTR) {
            ChangeState(WorkerState::ToWaitProduct);
            break;
        }
        ProductView* item = curWoodList.front();
        Node* processing = floorView->ProcessingTR;
        // The target pose below is local to the machine's parent, so the item must hang there
        // first.
        item->GetNode()->SetParent(processing->Parent(), true);
        item->LocalMoveTo(
            processing->LocalPosition(), processing->LocalEulerAngles(), 0.0f,
            [this, item] {
                ChangeState(WorkerState::ToWaitProduct);
                // isGold is read here, before the item is recycled below.
                floorView->StartWork(item->isGold);
                auto it = std::find(curWoodList.begin(), curWoodList.end(), item);
                if (it != curWoodList.end()) {
                    curWoodList.erase(it);
                    item->Recycle();
                }
                for (ProductView* left : curWoodList) // only one is ever carried to the machine
                    left->Recycle();
                curWoodList.clear();
            },
            false);
        break;
    }
    case WorkerState::ToWaitProduct:
        SetAnim("Idle", false);
        GoTo(collectTr);
        break;
    case WorkerState::WaitProduct:
        // The machine may have finished before the worker got here, so the products are asked for
        // on arrival.
        CheckProduct();
        break;
    case WorkerState::ToPutProduct:
        SetAnim("Idle", false);
        GoTo(takeTr);
        break;
    case WorkerState::PutProduct:
        curTime = 0.0f;
        break;
    }
}

void WorkerProxy::CheckDis(WorkerState next) {
    if (!targetTr)
        return;
    const glm::vec3 a = InSurface(GetNode());
    const glm::vec3 b = InSurface(targetTr);
    // Across the deck only: the mesh sits a voxel or two off the marker's height.
    if (glm::length(glm::vec2(a.x - b.x, a.z - b.z)) < ARRIVE_DISTANCE) {
        // The stop and the Idle flag come before ChangeState, since the next state may walk on at
        // once and they would undo what GoTo and its flags have just set.
        if (m_agent)
            m_agent->SetCanMove(false);
        SetAnim("Idle", true);
        ChangeState(next);
    }
}

void WorkerProxy::Update() {
    if (m_startPending) {
        m_startPending = false;
        // Model and speed come first, so the first leg already uses them.
        RefreshData();
        ChangeState(WorkerState::ToTakeWood);
    }
    Step(engine::Time::DeltaTime());
}

void WorkerProxy::Step(float dt) {
    m_stepping = true;
    // A worker below height -1 is put at the spawn point first, because SetMove leaves the
    // position alone when inMove is false. Otherwise SetMove can pick the start of the current leg
    // instead.
    if (GetNode()->Position().y < -1.0f && spawnTr) {
        GetNode()->SetPosition(spawnTr->Position());
        SetMove(true, true);
    }
    switch (m_state) {
    case WorkerState::Idle:
        curTime += dt;
        if (curTime >= idleTime) {
            curTime = 0.0f;
            ChangeState(WorkerState::ToTakeWood);
        }
        break;
    case WorkerState::ToTakeWood:
        CheckDis(WorkerState::WaitWood);
        break;
    case WorkerState::ToPutWood:
        CheckDis(WorkerState::PutWood);
        break;
    case WorkerState::ToWaitProduct:
        CheckDis(WorkerState::WaitProduct);
        break;
    case WorkerState::ToPutProduct:
        CheckDis(WorkerState::PutProduct);
        break;
    case WorkerState::PutProduct:
        // One product leaves per putTime, the last one added first. At 0.25 s, three products go
        // after about 0.25, 0.5 and 0.75 s, and the third also ends the round.
        curTime += dt;
        if (curTime >= putTime) {
            curTime = 0.0f;
            if (!curWoodList.empty()) {
                ProductView* item = curWoodList.back();
                curWoodList.pop_back();
                platformCar->AddLineProduct(item, pathID, putDis);
            }
            if (curWoodList.empty()) {
                ++cycles;
                // The worker already stands at the take point, so the next round begins with
                // waiting and needs no walk.
                ChangeState(WorkerState::WaitWood);
            }
        }
        break;
    case WorkerState::WaitWood:
        if (conveyerCheck && platformCar && takeTr) {
            // The take volume: the first riding item inside the box around the take point. The
            // worker's own products ride on to be paid further down, never back into its machine.
            const glm::vec3 at = platformCar->lineProduct->InverseTransformPoint(takeTr->Position());
            for (ProductView* item : platformCar->inUseProductList) {
                if (item->modelID == floorView->index)
                    continue;
                const glm::vec3 p = item->GetNode()->LocalPosition();
                if (std::abs(p.x - at.x) <= TAKE_HALF_ACROSS && std::abs(p.z - at.z) <= TAKE_HALF_ALONG) {
                    // The loop ends with the first take: one item per round, and the list is not
                    // walked further after TakeWood, which may call platformCar->RemoveProduct.
                    TakeWood(item);
                    break;
                }
            }
        }
        break;
    default:
        break;
    }
    // Walking figures, for the runs that watch the workers.
    const bool walking = m_state == WorkerState::ToTakeWood || m_state == WorkerState::ToPutWood ||
                         m_state == WorkerState::ToWaitProduct || m_state == WorkerState::ToPutProduct;
    if (walking && dt > 0.0f) {
        legTime += dt;
        maxLegTime = std::max(maxLegTime, legTime);
        const bool moved = glm::length(InSurface(GetNode()) - m_lastPos) > 1e-4f;
        // Grows only while the agent is allowed to move; a real movement or a halted agent sets it
        // back to zero.
        stuckTime = (m_agent && m_agent->CanMove() && !moved) ? stuckTime + dt : 0.0f;
        maxStuckTime = std::max(maxStuckTime, stuckTime);
    }
    m_lastPos = InSurface(GetNode());
    // Twice a second: is the worker still on the walkable mesh?
    m_checkTime += dt;
    if (m_checkTime >= 0.5f && m_agent) {
        m_checkTime = 0.0f;
        if (engine::NavSurface* surface = m_agent->GetSurface(); surface && surface->HasMesh()) {
            glm::vec3 onMesh;
            // Off the mesh means no sample at all, or one more than 0.3 away across the deck;
            // height is ignored.
            if (!surface->SamplePosition(m_lastPos, onMesh) ||
                glm::length(glm::vec2(onMesh.x - m_lastPos.x, onMesh.z - m_lastPos.z)) > 0.3f)
                ++offWalkable;
        }
    }
    m_stepping = false;
}

void WorkerProxy::TakeWood(ProductView* item) {
    if (!item)
        return;
    // Closed at once: the state stays WaitWood until the lift ends, and an open volume would take
    // a second item on the next step.
    conveyerCheck = false;
    SetAnim("Take", true);
    // Path and distance are noted now, because the products go back onto the line with these same
    // values.
    pathID = item->pathID;
    putDis = item->curDis;
    curWoodList.push_back(item);
    Node* anchor = Anchor(0);
    // Without an anchor there is no lift to wait for, so the item is taken off the line and the
    // walk starts right away.
    if (!anchor) {
        platformCar->RemoveProduct(item);
        ChangeState(WorkerState::ToPutWood);
        return;
    }
    item->GetNode()->SetParent(anchor->Parent(), true);
    item->LocalMoveTo(
        anchor->LocalPosition(), anchor->LocalEulerAngles(), 0.0f,
        [this, item] {
            ChangeState(WorkerState::ToPutWood);
            // The model may have changed during the lift, when the state was still WaitWood and
            // RefreshData moved no item over, so the anchor is looked up again.
            if (Node* now = Anchor(0))
                item->GetNode()->SetParent(now->Parent(), true);
        },
        true);
}

void WorkerProxy::CheckProduct() {
    // Both sides must be ready, the machine finished and the worker waiting, so a call that comes
    // too early does nothing.
    if (floorView && floorView->ProcessOver && m_state == WorkerState::WaitProduct)
        floorView->Product();
}

void WorkerProxy::AddProduct(ProductView* item) {
    if (!item)
        return;
    if (!m_anim || !m_anim->GetBool("Take"))
        SetAnim("Take", true);
    Node* anchor = Anchor(floorView->index);
    if (anchor) {
        item->GetNode()->SetParent(anchor->Parent(), true);
        // The size is read before the push below: the first product passes 0, the second 1, the
        // third 2.
        item->LocalMoveTo(anchor->LocalPosition(), anchor->LocalEulerAngles(),
                          static_cast<float>(curWoodList.size()), nullptr, false);
    }
    // Added even without an anchor, so the product is still put back onto the line later.
    curWoodList.push_back(item);
}

void WorkerProxy::SetMove(bool move, bool hasResetPos) {
    if (!m_agent)
        return;
    if (!move) {
        // Remembers whether the worker was walking, so a later start leaves one that stood waiting
        // as it is. Stop and start should alternate, as a second stop in a row records false.
        inMove = m_agent->CanMove();
        m_agent->SetCanMove(false);
        return;
    }
    if (!inMove)
        return;
    // Goes back to where the current leg began: the take point for WaitWood and ToPutWood, the
    // collect point for WaitProduct and ToPutProduct, otherwise spawn. The test relies on the
    // order of WorkerState and leaves out PutProduct, which keeps its place.
    if (hasResetPos && m_state <= WorkerState::ToPutProduct) {
        Node* from = spawnTr;
        switch (m_state) {
        case WorkerState::WaitWood:
        case WorkerState::ToPutWood:
            from = takeTr;
            break;
        case WorkerState::WaitProduct:
        case WorkerState::ToPutProduct:
            from = collectTr;
            break;
        default:
            break;
        }
        if (from)
            GetNode()->SetPosition(from->Position());
    }
    m_agent->SetCanMove(true);
    if (targetTr) {
        m_agent->SetDestination(InSurface(targetTr));
        if (!m_agent->SearchPath())
            ++failedSearches;
    }
    SetAnim("Idle", false);
    SetAnim("Take", Carrying());
}

void WorkerProxy::Recycle() {
    // Set directly, so none of ChangeState's entry work runs on a worker that is leaving.
    m_state = WorkerState::Idle;
    for (ProductView* item : curWoodList)
        item->Recycle();
    curWoodList.clear();
    conveyerCheck = false;
    m_startPending = false;
    targetTr = nullptr;
    floorView = nullptr;
    floorInfo = nullptr;
    platformCar = nullptr;
    // The node goes back last, after the carried items are given back and the floor pointers
    // cleared.
    ObjectPool::Instance().Recycle(GetNode(), true);
}
