#pragma once
// The runs the save keeps as run records: the last run, and the best recorded run with its score
// (a better one replaces it). The records sit in the save as base64url text; the best one goes
// with the best score to the score service, which replays it to check the score.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class RunArchive {
 public:
  static constexpr std::string_view kLastKey = "record.last";
  static constexpr std::string_view kBestKey = "record.best";
  static constexpr std::string_view kBestScoreKey = "record.bestscore";
  // The score service takes records of at most this many characters.
  static constexpr size_t kMaxPostedText = 64 * 1024;

  // The run ended for good (no revive) with this score: marks the launch's record and keeps it.
  static void RunEnded(int score);
  // The best record as text when it proves exactly `score` and is small enough to post; else empty.
  static std::string BestRecordFor(int score);
};

}  // namespace game
