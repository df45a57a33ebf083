#include "app/WindowedRun.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "app/HeadlessRun.h"
#include "app/LastSecondsReplay.h"
#include "app/RunStats.h"
#include "platform/engine/DriverHeap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screenshot.h"
#include "platform/engine/Time.h"
#include "platform/engine/Window.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/settings/Settings.h"

namespace rr::app {
namespace {

using Clock = std::chrono::steady_clock;

// A long stall (a dragged window, a debugger) must not turn into one huge game step.
constexpr double kMaxFrameTime = 0.1;

// The game always steps by the fixed 1/60 s, in a window as headless, so that a run played in a
// window replays exactly from its inputs alone: each loop runs the steps that the real time since
// the last one owes. Within a quarter step counts as due, so that a 60 Hz display's jitter around
// 1/60 s gives one step a frame rather than now none, now two.
constexpr double kDueSlack = 0.25;
constexpr int kMaxStepsALoop = 6;
#if !defined(__EMSCRIPTEN__)
// How often the game redraws its held frame while a replay is shown over it.
constexpr double kWaitingFrame = 0.1;
#endif

int stepsOwed(double& owed) {
  int steps = static_cast<int>(std::floor(owed / Time::kFixedFrame + kDueSlack));
  if (steps > kMaxStepsALoop) {
    // Too far behind (a slow machine): the game slows down rather than racing to catch up.
    steps = kMaxStepsALoop;
    owed = 0;
    return steps;
  }
  owed -= steps * Time::kFixedFrame;
  return steps;
}

#if !defined(__EMSCRIPTEN__)
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// How long ago the process started, from the kernel's record of it (10 ms resolution); negative
// when it cannot be told.
double processAgeSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  // Fields after the command name; the start time is field 22 of the line, the 20th after ')'.
  size_t pos = close + 2;
  for (int field = 3; field < 22 && pos < text.size(); ++field) pos = text.find(' ', pos) + 1;
  if (pos == 0 || pos >= text.size()) return -1;
  const double ticks = std::strtod(text.c_str() + pos, nullptr);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}
#endif

// The kernel's start time counts in 10 ms ticks; the monotonic clock's reading lets a launcher that
// noted the same clock before starting us time the start exactly (rr_bench). The page tells the
// time since it began loading itself.
void logFirstFrame() {
#if defined(__EMSCRIPTEN__)
  Log::Info("first frame on screen " + std::to_string(static_cast<int>(emscripten_get_now() + 0.5)) +
            " ms after the page began loading");
  EM_ASM({ if (Module.rrFirstFrame) Module.rrFirstFrame(); });
#else
  const double age = processAgeSeconds();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char at[48];
  std::snprintf(at, sizeof at, " (monotonic clock %.6f s)", static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9);
  if (age >= 0)
    Log::Info("first frame on screen " + std::to_string(static_cast<int>(age * 1000 + 0.5)) + " ms after start" + at);
#endif
}

bool reachedLimit(const AppOptions& o) {
  if (o.frames && Time::frameCount() >= static_cast<uint64_t>(*o.frames)) return true;
  if (o.seconds && Time::unscaledTime() + 1e-9 >= *o.seconds) return true;
  return false;
}

bool saveFrame(Renderer& renderer, int width, int height, const std::string& path, std::string& error) {
  std::vector<uint8_t> pixels;
  if (!renderer.ReadPixels(width, height, pixels)) {
    error = "cannot read the rendered frame back";
    return false;
  }
  return Screenshot::SavePng(path, width, height, pixels, error);
}

}  // namespace

int OpenGameWindow(const AppOptions& options, GameWindow& out) {
  const bool wantShot = !options.screenshotPath.empty() && options.screenshotAt.has_value();
  WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  // Smoothing comes from the renderer's own multisampled buffer: a multisampled window is slow to
  // open on the software rasteriser.
  config.multisamples = 0;
  if (options.windowX && options.windowY) {
    config.x = options.windowX;
    config.y = options.windowY;
    config.overlay = true;
    config.resizable = false;
    config.title = "Rail Rush replay";
  }
  // The driver's per-frame blocks stay in the heap from the first frame on.
  DriverHeap::KeepFreedTop();
  Window& window = out.window;
  std::string error;
  Window::OpenResult opened = window.Open(config, error);
  if (opened == Window::OpenResult::NoDisplay && wantShot) {
    Log::Info(error + "; rendering the screenshot offscreen");
    config.offscreen = true;
    opened = window.Open(config, error);
  }
  if (opened == Window::OpenResult::NoDisplay) {
    std::fprintf(stderr, "railrush: %s. Run railrush --headless to play without a window.\n", error.c_str());
    return 1;
  }
  if (opened != Window::OpenResult::Ok) {
    std::fprintf(stderr, "railrush: %s\n", error.c_str());
    return 1;
  }
  if (!out.renderer.Init(error)) {
    std::fprintf(stderr, "railrush: the renderer cannot start: %s\n", error.c_str());
    return 1;
  }
  out.renderer.SetMultisamplesFor(Settings::Current().msaaSamples);
  // A replay shown again starts in the middle of play: its first frame is full of texts and
  // pictures, so every program is ready before it (a launch's first frame is only the loading bar).
  if (options.showFrom) out.renderer.Prepare();
  return -1;
}

int RunWindowed(const AppOptions& options, GameWindow& game, const std::function<void()>& perFrame,
                LastSecondsReplay* watch, const std::function<bool()>& stop, const std::function<int(int)>& then) {
  const bool wantShot = !options.screenshotPath.empty() && options.screenshotAt.has_value();
  Window& window = game.window;
  Renderer& renderer = game.renderer;
  std::string error;
  RunStats stats;
  stats.Start();
  stats.SampleEvery(options.statsEvery);
  // A screenshot run steps once a loop, so the frame at T is the same every time.
  const bool oneStepALoop = wantShot;
  bool shotPending = wantShot;
  bool firstFrame = true;
  int code = 0;
  Clock::time_point last = Clock::now();
  Clock::time_point frameStart = last;
  double owed = 0;  // real time the game has not stepped through yet
  double idle = 0;  // when a frame has no step due: how long until the next one is
  int target = 0;
  // One loop: the steps due and a frame drawn; false when the run is over.
  auto frame = [&]() -> bool {
    idle = 0;
    frameStart = Clock::now();
    if (Engine::quitRequested() || !window.PumpEvents()) return false;
    if (watch && watch->showing()) {
      // The replay's window covers this one; this game holds still until it is over.
      last = frameStart;
      owed = 0;
#if !defined(__EMSCRIPTEN__)
      // A few frames a second are enough under the replay's window; the replay wants the cores. (The
      // page's canvas keeps its last picture by itself, and the replay shares the page's thread.)
      renderer.Render(window.drawableWidth(), window.drawableHeight());
      window.Swap();
      idle = kWaitingFrame;
#endif
      return true;
    }
    target = Time::targetFrameRate();
    const double elapsed = std::clamp(std::chrono::duration<double>(frameStart - last).count(), 0.0, kMaxFrameTime);
    last = frameStart;
    int steps = 1;
    if (!oneStepALoop && !firstFrame) {
      owed += elapsed;
      steps = stepsOwed(owed);
    }
    if (steps == 0) {
      // A display faster than the game's step: nothing new to draw until the next step is due.
      idle = Time::kFixedFrame - owed;
      return true;
    }
    bool limit = false;
    for (int i = 0; i < steps && !limit; ++i) {
      if (perFrame) perFrame();
      if (Engine::quitRequested()) break;
      stats.BeginFrame();
      Engine::Frame(Time::kFixedFrame);
      stats.EndFrame();
      stats.SampleIfDue(Time::unscaledTime());
      limit = reachedLimit(options) || (stop && stop());
      if (watch && watch->StartAsked(&window)) break;
    }
    if (Engine::quitRequested()) return false;

    const int w = window.drawableWidth(), h = window.drawableHeight();
    renderer.Render(w, h);
    bool stop = false;
    if (shotPending && Time::unscaledTime() + 1e-9 >= *options.screenshotAt) {
      shotPending = false;
      if (saveFrame(renderer, w, h, options.screenshotPath, error)) {
        Log::Info("screenshot at " + std::to_string(Time::unscaledTime()) + " s saved to " + options.screenshotPath);
      } else {
        std::fprintf(stderr, "railrush: screenshot: %s\n", error.c_str());
        code = 1;
      }
      stop = !options.seconds && !options.frames;
    }
    window.Swap();
    if (firstFrame) {
      firstFrame = false;
      logFirstFrame();
      // Sound starts once the player sees the game: opening the output (the sound server, its
      // configuration, the device) takes tens of milliseconds that the first frame need not wait.
      AudioDevice::Open(/*silent=*/options.silent);
      // The programs the first frame did not need, before a frame waits for one.
      renderer.Prepare();
    }
    return !stop && !limit;
  };
  auto finish = [&] {
    stats.Stop();
    const int finished = FinishRun(options, options.stats ? &stats : nullptr);
    const int ended = code ? code : finished;
    return then ? then(ended) : ended;
  };
#if defined(__EMSCRIPTEN__)
  // The browser calls for each frame when it is about to paint; this never returns, and what the
  // run holds here stays alive for the page's life.
  struct Loop {
    decltype(frame)& step;
    decltype(finish)& end;
  } loop{frame, finish};
  emscripten_set_main_loop_arg(
      [](void* arg) {
        Loop& l = *static_cast<Loop*>(arg);
        if (l.step()) return;
        emscripten_cancel_main_loop();
        const int code = l.end();
        EM_ASM({ if (Module.rrRunEnded) Module.rrRunEnded($0); }, code);
      },
      &loop, 0, /*simulate_infinite_loop=*/1);
  return 0;
#else
  while (frame()) {
    if (idle > 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(idle));
      continue;
    }
    // Pacing: vsync usually holds the rate already; sleep out what is left of a slower target.
    if (!oneStepALoop && target > 0) {
      const double left = 1.0 / target - secondsSince(frameStart);
      if (left > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.0005));
    }
  }
  return finish();
#endif
}

bool RenderOffscreenScreenshot(const std::string& path, std::string& error) {
  WindowConfig config;
  config.width = Input::screenWidth();
  config.height = Input::screenHeight();
  config.offscreen = true;
  config.resizable = false;
  config.vsync = false;
  Window window;
  if (window.Open(config, error) != Window::OpenResult::Ok) {
    error = "offscreen rendering is not available: " + error;
    return false;
  }
  Renderer renderer;
  if (!renderer.Init(error)) return false;
  renderer.Render(config.width, config.height);
  return saveFrame(renderer, config.width, config.height, path, error);
}

}  // namespace rr::app
