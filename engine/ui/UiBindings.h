#pragma once
// The UI toolkit's template components ("Canvas", "CanvasGroup", "Image", "Text", "Button",
// "EventTrigger", "RectMask", "VerticalLayoutGroup", "GridLayoutGroup", "ScrollList", "WorldAnchor") and the
// handler of a node's "rect" block. Field tables: assets/README.md.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class ComponentRegistry;
class Node;

void RegisterUiComponents(ComponentRegistry& registry);
// Sets the node's RectTransform (added when missing) from a "rect" block; "" or the error.
std::string ReadRect(Node& node, const nlohmann::json& rect);

} // namespace engine
