#pragma once
// Copies of a row that a window's template keeps at a node path (hidden, as the layout's sample):
// the row's description is taken from the parsed template, so a copy is fresh, never a clone of a
// row that the code has already filled in.

#include <string_view>

namespace engine {
class Node;
}

namespace ui {

// A new copy, named `name`, of the node at `path` (from the window root, "Root/BG/missions/mission") of the
// window template `windowTemplate` ("ui/Win_MissionWindow"), made under `parent` and active. Null (logged)
// when the template or the path is missing.
engine::Node* CopyTemplateRow(std::string_view windowTemplate, std::string_view path, engine::Node* parent,
                              std::string_view name = {});

} // namespace ui
