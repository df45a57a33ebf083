#pragma once
// Small helpers of the social requests: a user's picture path and the reading of a scores reply.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One element of a scores reply.
struct ScoreEntry {
  int64_t score = 0;  // the reply's "score", as a whole number
  std::string name;   // user "name"
  std::string id;     // user "id"
};

class Util {
 public:
  // "/" + id + "/picture", then, when any option is given, "?g" and "&width=", "&height=",
  // "&type=" for each given option in that order: id 42 at 128 by 128 gives
  // "/42/picture?g&width=128&height=128". The id and the type come from the network, so they are
  // percent-encoded: whatever they hold, they stay one path piece and one value.
  static std::string GetPictureURL(std::string_view facebookID, std::optional<int> width = std::nullopt,
                                   std::optional<int> height = std::nullopt,
                                   std::optional<std::string_view> type = std::nullopt);

  // The "data" list of a scores reply, in reply order, at most `maxRows` of it (what was asked: a
  // longer list is cut); anything else (not JSON, nested deeper than any scores reply, not an
  // object, no "data" list) gives an empty list. Entries without a number "score" and a "user" with
  // text "name" and "id" are left out, with one log line counting them.
  static std::vector<ScoreEntry> DeserializeScores(std::string_view response, size_t maxRows);
};

}  // namespace game
