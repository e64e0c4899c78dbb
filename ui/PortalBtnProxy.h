#pragma once
// The portal control of the main screen: a round button that appears once the world's last factory
// is done and a next world exists, and opens the portal window.

#include "core/MsgValue.h"
#include "core/Subscriptions.h"

namespace engine {
class Node;
}

class PortalBtnProxy {
public:
    explicit PortalBtnProxy(engine::Node* node);
    void OnOpen();
    void OnClose();
    void Refresh();
    void OnChange(MsgArgs) { Refresh(); }
    void OnClick();

    engine::Node* ItemGO = nullptr;

private:
    Subscriptions m_subscriptions;
};
