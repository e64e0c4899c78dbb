#pragma once
// What the meta windows share: the flight of coin or diamond icons from a control to the currency
// bar, and the shortest decimal text of a table float ("2", "2.5").

#include "economy/CurrencyType.h"

#include <string>

namespace engine {
class Node;
}

namespace ui {

// Sends ShowFlyCoin with the screen centre of `from` (the screen centre when it has no rectangle).
void FlyCoinFrom(const engine::Node* from, CurrencyType kind, int count);
std::string ShortFloat(float value);

} // namespace ui
