#pragma once
// The portal: one marker per factory of the current world, ticked when that factory is complete;
// the enter button works once every one is, and takes the player to the next world.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"
#include "ui/BaseWindowWrapper.h"

#include <memory>
#include <vector>

namespace engine {
class Node;
class Text;
} // namespace engine

// One factory marker of the portal window.
class NewWorldPoint {
public:
    explicit NewWorldPoint(engine::Node* node);
    void Show(bool complete);
    void Clear();

    engine::Node* ItemGO = nullptr;
    engine::Node* imgYes = nullptr;
};

class NewWorldWindow : public BaseWindowWrapper<NewWorldWindow> {
public:
    engine::Text* txtDesc = nullptr;
    engine::Node* btnEnter = nullptr;
    engine::Node* imgUnActive = nullptr;
    engine::Node* pointPrefab = nullptr;
    std::vector<std::unique_ptr<NewWorldPoint>> pointList;

    void InitCtrl() override;
    void OnPreOpen() override { RefreshPoint(); }
    void InitMsg() override;
    void ClearMsg() override;
    void OnRefreshNewWorld(MsgArgs) { RefreshPoint(); }
    void RefreshPoint();
    void OnEnterClick();

private:
    Subscriptions m_subscriptions;
};
