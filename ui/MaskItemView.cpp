#include "ui/MaskItemView.h"

void MaskItemView::SetData(engine::Node* winTR) {
    engine::Node* node = ItemGO.Get();
    if (!node || !winTR)
        return;
    node->SetLayer(winTR->Layer());
    node->SetName("Mask");
    node->SetParent(winTR->Parent(), false);
    // The mask takes the window's place and the window moves one up, so the mask is right behind it.
    const size_t index = winTR->SiblingIndex();
    node->SetSiblingIndex(index);
    winTR->SetSiblingIndex(node->SiblingIndex() + 1);
    State = UIMaskState::Use;
    node->SetActive(true);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    if (engine::Node* node = ItemGO.Get())
        node->SetActive(false);
}
