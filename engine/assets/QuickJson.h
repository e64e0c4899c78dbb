#pragma once
// A reader for well-formed JSON, several times quicker than nlohmann's own on the templates a boot
// reads (most of a template's parse was nlohmann's character-by-character scanner). It gives the
// same document nlohmann would: the same value kinds (a whole number without a sign is unsigned),
// the last of repeated keys, the same doubles. Whatever it does not take (any error, a byte-order
// mark, text outside ASCII, numbers that underflow) it refuses without a reason, and the caller
// asks nlohmann, which stays the judge of every error and its message:
//
//   nlohmann::json document;
//   if (!ReadQuickJson(text, document))
//       document = nlohmann::json::parse(text);   // throws with the line and column

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// Nesting deeper than this is refused (and left to the caller's own depth check).
inline constexpr int QUICK_JSON_MAX_DEPTH = 512;

bool ReadQuickJson(std::string_view text, nlohmann::json& out);

} // namespace engine
