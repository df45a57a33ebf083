#include "app/ShownReplay.h"

#include <chrono>
#include <cstdio>

#include "app/WindowedRun.h"
#include "content/ReplayLabel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "replay/WatchAgain.h"

namespace rr::app {
namespace {

// Runs the frames up to and with `last` unseen; false when the record's input failed.
bool runUnseen(uint64_t last, const BeforeFrame& beforeFrame) {
  while (Time::frameCount() < last && !Engine::quitRequested()) {
    if (beforeFrame() == FeedStep::Fail) return false;
    Engine::Frame(Time::kFixedFrame);
  }
  return true;
}

// After a step that brought the game to stand still (a pause, its countdown): the frames whose
// clock does not move run unseen, and the picture goes on with the first frame after them, so no
// pause panel or frozen picture shows. Never past `last`, the crash: the moment after it is shown
// as it is. Counts the frames that stood still.
bool skipStandingStill(uint64_t last, const BeforeFrame& beforeFrame, uint64_t& still) {
  while ((Time::timeScale() == 0 || Time::deltaTime() == 0) && Time::frameCount() < last && !Engine::quitRequested()) {
    if (Time::deltaTime() == 0) ++still;  // the frame just run, which is never drawn
    if (beforeFrame() == FeedStep::Fail) return false;
    Engine::Frame(Time::kFixedFrame);
  }
  return true;
}

}  // namespace

int RunShownReplay(const AppOptions& options, const BeforeFrame& beforeFrame) {
  const uint64_t end = static_cast<uint64_t>(options.frames.value_or(0));
  const uint64_t from = std::min(*options.showFrom, end), to = std::min(*options.showTo, end);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  if (!runUnseen(from > 0 ? from - 1 : 0, beforeFrame)) return 2;
  const double forward = std::chrono::duration<double>(Clock::now() - started).count();
  Log::Info("replay: " + std::to_string(Time::frameCount()) + " frames played unseen in " +
            std::to_string(static_cast<int>(forward * 1000 + 0.5)) + " ms");

  GameObject* label = &content::BuildReplayLabel();
  // After the shown frames: the rest of the record unseen, to the end state.
  const auto playTheRest = [&options, &beforeFrame, label, end] {
    Destroy(label);
    return runUnseen(end, beforeFrame) ? FinishRun(options, nullptr) : 2;
  };
  if (options.headless) return runUnseen(to, beforeFrame) ? playTheRest() : 2;

  AppOptions shown = options;
  shown.frames = static_cast<int64_t>(to);
  shown.stateOut.clear();
  shown.stats = false;
  shown.width = Input::screenWidth();
  shown.height = Input::screenHeight();
  // On the page these outlive this call, with the page's loop that shows the frames: its stack is
  // never unwound.
  bool failed = false;
  uint64_t standingStill = 0;
  const uint64_t crash = to > from + game::WatchAgain::kFramesAfter ? to - game::WatchAgain::kFramesAfter : from;
  GameWindow window;
  if (const int opened = OpenGameWindow(shown, window); opened >= 0) return opened;
  const uint64_t pressesBefore = Input::blockedPresses();
  return RunWindowed(
      shown, window,
      [&] {
        if (beforeFrame() == FeedStep::Fail) {
          failed = true;
          Engine::Quit();
        }
      },
      nullptr,
      [&] {
        if (!skipStandingStill(crash, beforeFrame, standingStill)) {
          failed = true;
          return true;
        }
        return Input::blockedPresses() != pressesBefore;
      },
      [&](int code) {
        if (failed) return 2;
        if (code != 0) return code;
        Log::Info("replay: shown up to frame " + std::to_string(Time::frameCount()) + ", " +
                  std::to_string(standingStill) + " frames of the game standing still played unseen");
        return playTheRest();
      });
}

}  // namespace rr::app
