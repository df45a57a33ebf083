#pragma once
// Today's run: one track for every player on the same day. The player asks for it from the menu;
// the game scene is built again with the track's draws (the patterns, the items, the trains) taken
// from the day's own seed instead of the launch's, and the next run is the daily run. Its score
// counts as that day's best when it beats it (the save keeps a best for each day).
#include <cstdint>
#include <string>

namespace game {

class DailyRun {
 public:
  // The launch's day (days since 1970-01-01, UTC), which a run record carries.
  static void SetToday(int64_t day);
  static int64_t today();
  static uint64_t SeedOf(int64_t day);
  static std::string BestKey(int64_t day);
  static int BestToday();

  // From the menu: today's track from here on, until the daily run ends.
  static void Begin();
  static bool active();
  // The run ended for good with this score.
  static void RunEnded(int score);
  // Where the track draws; the launch's own random numbers outside a daily run.
  static int Range(int minInclusive, int maxExclusive);
};

}  // namespace game
