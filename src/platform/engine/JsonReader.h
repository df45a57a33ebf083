#pragma once
// JSON that comes from outside the game (a reply, a settings file) read with limits: a document
// nested deeper than the game's own ever are, or one that does not parse (a number beyond a double's
// range included), is "no data" with a reason, never an exception, a stack overflow or a stall.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rr {

class JsonReader {
 public:
  // Deeper than any document the game reads (the deepest is four levels).
  static constexpr size_t kMaxDepth = 32;

  // The parsed document, or a discarded value with `why` set.
  static nlohmann::json Parse(std::string_view text, std::string& why, size_t maxDepth = kMaxDepth);
  // Arrays and objects opened inside one another at the deepest point of `text` (strings skipped);
  // stops counting once past `limit`.
  static size_t Depth(std::string_view text, size_t limit);
};

}  // namespace rr
