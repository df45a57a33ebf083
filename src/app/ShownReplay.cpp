#include "app/ShownReplay.h"

#include <chrono>
#include <cstdio>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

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

// From the frame before the first shown one: the shown frames, then the rest unseen.
int showAndPlayOn(const AppOptions& options, const BeforeFrame& beforeFrame, uint64_t from, uint64_t to, uint64_t end) {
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

void logFastForward(double seconds) {
  Log::Info("replay: " + std::to_string(Time::frameCount()) + " frames played unseen in " +
            std::to_string(static_cast<int>(seconds * 1000 + 0.5)) + " ms");
}

#if defined(__EMSCRIPTEN__)
// On the page the replay shares the page's thread: the frames before the shown ones run in slices
// between the browser's frames, so that a long launch does not hang the page while they run.
constexpr double kSliceMs = 25;

struct FastForward {
  const AppOptions* options;
  const BeforeFrame* beforeFrame;
  uint64_t from, to, end;
  double startedMs;
};

void fastForwardSlice(void* arg) {
  const FastForward& f = *static_cast<const FastForward*>(arg);
  const uint64_t last = f.from > 0 ? f.from - 1 : 0;
  const double until = emscripten_get_now() + kSliceMs;
  bool failed = false;
  while (Time::frameCount() < last && !Engine::quitRequested() && emscripten_get_now() < until) {
    if ((*f.beforeFrame)() == FeedStep::Fail) {
      failed = true;
      break;
    }
    Engine::Frame(Time::kFixedFrame);
  }
  if (!failed && Time::frameCount() < last && !Engine::quitRequested()) return;
  emscripten_cancel_main_loop();
  int code = 2;
  if (!failed) {
    logFastForward((emscripten_get_now() - f.startedMs) / 1000);
    // The shown frames start the page's next loop, and this returns only when they cannot.
    code = showAndPlayOn(*f.options, *f.beforeFrame, f.from, f.to, f.end);
  }
  EM_ASM({ if (Module.rrRunEnded) Module.rrRunEnded($0); }, code);
}
#endif

}  // namespace

int RunShownReplay(const AppOptions& options, const BeforeFrame& beforeFrame) {
  const uint64_t end = static_cast<uint64_t>(options.frames.value_or(0));
  const uint64_t from = std::min(*options.showFrom, end), to = std::min(*options.showTo, end);
#if defined(__EMSCRIPTEN__)
  if (!options.headless) {
    // Lives for the page's life, as the loop does (this call does not return).
    static FastForward forward;
    forward = {&options, &beforeFrame, from, to, end, emscripten_get_now()};
    emscripten_set_main_loop_arg(fastForwardSlice, &forward, 0, /*simulate_infinite_loop=*/1);
    return 0;
  }
#endif
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  if (!runUnseen(from > 0 ? from - 1 : 0, beforeFrame)) return 2;
  logFastForward(std::chrono::duration<double>(Clock::now() - started).count());
  return showAndPlayOn(options, beforeFrame, from, to, end);
}

}  // namespace rr::app
