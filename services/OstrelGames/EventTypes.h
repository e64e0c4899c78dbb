#pragma once
// What an event carries: values in order (the "name:v1:v2" form), or named properties in the order
// they were added (the map form).

#include "core/MsgValue.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace OstrelGames::Bundles::Internal {

using EventValues = std::span<const MsgValue>;
using EventProperties = std::vector<std::pair<std::string, MsgValue>>;

// A value as the event id shows it: integers in decimal, doubles in the general form of up to 15
// significant digits, floats in their shortest form, "True"/"False", text as it is.
std::string EventValueText(const MsgValue& value);

} // namespace OstrelGames::Bundles::Internal
