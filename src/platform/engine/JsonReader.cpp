/*
 * Measures nesting by a plain scan before the library sees the text, then turns the library's
 * exceptions into a discarded value and a reason.
 */
#include "platform/engine/JsonReader.h"

namespace rr {

size_t JsonReader::Depth(std::string_view text, size_t limit) {
  size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        // The inner assignment runs only on a new maximum: with a limit of 2, "[[[" returns 3 at
        // the third bracket and the rest is not scanned.
        if (++depth > deepest && (deepest = depth) > limit) return deepest;
        break;
      case ']':
      case '}':
        // A stray closing bracket must not wrap the unsigned depth around.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return deepest;
}

nlohmann::json JsonReader::Parse(std::string_view text, std::string& why, size_t maxDepth) {
  why.clear();
  if (Depth(text, maxDepth) > maxDepth) {
    why = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return nlohmann::json::value_t::discarded;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Parse errors, and numbers a double cannot hold (1e400).
    why = e.what();
    return nlohmann::json::value_t::discarded;
  }
}

}  // namespace rr
