#pragma once
// "How did I die?" as the program plays it. The score panel's button asks (game::WatchAgain);
// between frames this takes the ask, writes the launch's record so far to a scratch file and
// starts a second game on it: a fresh process replaying the record, as --replay does, that plays
// the frames before the shown ones unseen, shows the six seconds before the crash over this
// game's window (a tap skips), and plays on unseen to the frame the button was tapped in. This
// game takes no step and no input meanwhile, so its panel, its score, its coins, its revive offer
// and its save stay as they were, and nothing is saved, paid or counted twice. When the replay
// ends, its final state is checked against this game's: the same crash, the same world.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace rr {
class Window;
}

namespace rr::app {

class LastSecondsReplay {
 public:
  // `program` is the game's own executable; `workDir` holds the scratch files (the data
  // directory, or a temporary one when empty). A headless game waits for a headless replay.
  LastSecondsReplay(std::string program, std::string workDir, bool headless);
  // For a replay of a launch: the asks it replays were the launch's, whose replays have ended by
  // the next frame; each is answered at once and starts nothing.
  struct ForAReplay {};
  explicit LastSecondsReplay(ForAReplay);
  ~LastSecondsReplay();
  LastSecondsReplay(const LastSecondsReplay&) = delete;
  LastSecondsReplay& operator=(const LastSecondsReplay&) = delete;

  // The running executable, or empty when it cannot be told.
  static std::string ThisProgram();

  // Between frames: starts the asked replay, if any (over `window` when there is one). Headless,
  // it returns when the replay has ended. True when one was started.
  bool StartAsked(const Window* window);
  // In a window: true while the replay is on; when it has ended, checks it and returns false.
  bool showing();

  // Replays shown so far and those whose end matched the live game.
  int started() const { return started_; }
  int matched() const { return matched_; }

 private:
  // What the second game is told: the record and where its end state goes, the span, no service.
  static std::vector<std::string> arguments(const std::string& record, const std::string& stateOut, uint64_t from,
                                            uint64_t to);
  // Starts the second game (a process, or the page's frame); false (and the button told) when it
  // cannot start.
  bool launch(uint64_t from, uint64_t to, const Window* window);
  bool refuse(const std::string& why);
  void finishProcess(int status);
  // The replay has ended: `ran` when it played to its end and wrote its state.
  void finish(bool ran, int exitCode);
  std::string path(const char* name) const;

  std::string program_, workDir_;
  bool headless_;
  bool answersOnly_ = false;
  bool running_ = false;
  pid_t child_ = -1;
  std::string liveState_;  // this game's state when the button was tapped
  int started_ = 0, matched_ = 0;
};

}  // namespace rr::app
