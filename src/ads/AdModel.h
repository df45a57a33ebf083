#pragma once
// The single app of the splash advert, as the service sends it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct AdModel {
  static constexpr size_t kMaxReplyBytes = 64 * 1024;  // one app is a few hundred bytes

  std::string pakagenname;  // "pakagenname": the app's store package identifier
  std::string url;          // "url": its picture
  int bit = 0;              // "bit": carried, not used

  // Members are matched by name (a missing or mistyped one reads as empty or 0). Nothing, with `why`,
  // when the reply is not a JSON object (or one over kMaxReplyBytes, or nested past the reader's limit).
  static std::optional<AdModel> Read(std::string_view reply, std::string& why);
};

}  // namespace game
