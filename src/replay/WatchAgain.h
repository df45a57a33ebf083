#pragma once
// "How did I die?": the score panel's button asks for the last seconds before the crash to be
// shown again. The program plays them from the launch's record, in a game of their own, while
// this one waits on its panel untouched; this class only carries the ask from the button to the
// program's loop, which takes it between frames.
#include <cstdint>
#include <optional>

namespace game {

class WatchAgain {
 public:
  // What is shown: six seconds of play up to the crash and a moment after it, in frames. The six
  // seconds are of play: frames while the game stood still (paused, counting down to go on) do not
  // count, and the replay runs them unseen.
  static constexpr uint64_t kFramesBefore = 6 * 60;
  static constexpr uint64_t kFramesAfter = 45;

  // Where the ask stands, as the button shows it: free to tap, the replay being made ready or on
  // (the button waits), or the last one could not be shown.
  enum class Status { Ready, Preparing, Failed };

  struct Span {
    uint64_t from = 0;  // the first frame shown
    uint64_t to = 0;    // the last frame shown
  };

  // Notes at the start of every frame whether the game's clock moves in it: the six seconds are
  // counted in those frames.
  static void Install();
  // The frame of the crash that opened the revive offer.
  static void NoteCrash();
  // The button was tapped: asks for the span before the last crash. False when no run has crashed
  // or a replay is already asked for or on (one at a time).
  static bool Request();
  static Status status();
  // The program's side: the ask not yet taken, once.
  static std::optional<Span> TakeRequest();
  // The program's side, once the replay has ended (or could not start): the button is free again,
  // saying so when the replay was not shown.
  static void Ended(bool shown);
  // A new launch (and tests) start with no crash and no ask.
  static void Reset();
};

}  // namespace game
