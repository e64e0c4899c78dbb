#pragma once
// A reusable dimming layer: attached directly behind a window while it is open, then released
// (deactivated where it stands) for the next masked window.

#include "engine/scene/Node.h"
#include "ui/WindowTypes.h"

class MaskItemView {
public:
    engine::NodeRef ItemGO;
    UIMaskState State = UIMaskState::None;

    explicit MaskItemView(engine::Node* node) : ItemGO(node ? node->Ref() : engine::NodeRef()) {}
    void SetData(engine::Node* winTR);
    void ClearData();
};
