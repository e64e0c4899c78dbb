/*
 * Gives the windows small helpers for finding nodes, binding clicks, setting text and playing
 * sounds, which tolerate null nodes and missing controls so that callers can chain them unchecked.
 */
#include "ui/UiUtil.h"

#include "core/LangProxy.h"
#include "core/SoundMgr.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ui {

engine::Node* Child(const engine::Node* root, std::string_view path) {
    // A null root returns without a log entry, so a missing parent is reported once and not again
    // for each child.
    if (!root)
        return nullptr;
    engine::Node* node = root->Find(path);
    if (!node)
        engine::Log::Error("UI node missing: " + root->Name() + "/" + std::string(path));
    return node;
}

engine::Button* OnClick(const engine::Node* root, std::string_view path, std::function<void()> action) {
    auto* button = Control<engine::Button>(root, path);
    if (!button)
        return nullptr;
    // Clearing first lets a window bind again on every opening without one tap running the action
    // twice.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([action = std::move(action)] {
        PlaySound("tap");
        action();
    });
    return button;
}

void SetPlainText(engine::Text* text, const std::string& value) {
    if (!text)
        return;
    // A number must not be re-translated from a key left by an earlier label.
    if (auto* proxy = text->GetNode()->GetComponent<LangProxy>())
        proxy->Destroy();
    if (text->GetText() != value)
        text->SetText(value);
}

void SetActive(engine::Node* node, bool active) {
    // Skips the call when the node's own flag already matches.
    if (node && node->ActiveSelf() != active)
        node->SetActive(active);
}

void PlaySound(std::string_view name) {
    if (SoundMgr::HasInstance())
        SoundMgr::Instance().PlaySound(name);
}

} // namespace ui
