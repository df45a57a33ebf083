#pragma once
// Base64 with the URL- and file-name-safe alphabet ('-' and '_'), without padding: how a run record
// travels in a form field and sits in the save as text.
#include <string>
#include <string_view>

namespace rr {

class Base64Url {
 public:
  static std::string Encode(std::string_view bytes);
  // False for a character outside the alphabet, padding, or a length no encoding gives.
  static bool Decode(std::string_view text, std::string& out);
};

}  // namespace rr
