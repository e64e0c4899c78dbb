#pragma once
// Lookups and bindings the windows share: a child control by path (a missing one is logged with
// the window and the path, so a template that drifts from the code is noticed), button clicks
// with the tap sound, and plain (untranslated) number text.

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Text;
class Image;
class Button;
} // namespace engine

namespace ui {

engine::Node* Child(const engine::Node* root, std::string_view path);
template <class T> T* Control(const engine::Node* root, std::string_view path) {
    engine::Node* node = Child(root, path);
    return node ? node->GetComponent<T>() : nullptr;
}
// Binds a click (replacing earlier ones) that plays the tap sound first; the button or null.
engine::Button* OnClick(const engine::Node* root, std::string_view path, std::function<void()> action);
// A number or other text that is not looked up in the language table; set only when it changes.
void SetPlainText(engine::Text* text, const std::string& value);
void SetActive(engine::Node* node, bool active);
// Plays a named effect through the sound manager when it exists.
void PlaySound(std::string_view name);

} // namespace ui
