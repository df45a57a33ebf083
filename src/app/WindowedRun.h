#pragma once
// Playing in a window, rendering a screenshot without one, and the renderer's benchmark.
#include <functional>
#include <string>

#include "app/AppOptions.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Window.h"

namespace rr::app {

// The window the game plays in and its renderer (destroyed first, while the context is there).
struct GameWindow {
  Window window;
  Renderer renderer;
};

class LastSecondsReplay;

// Opens `out` (options.width × options.height) and its renderer; --window-at places it, without a
// frame, over the given point. With --screenshot/--at and no
// display, the window is made offscreen instead. Returns -1 when both are ready, else the exit code
// (no display: a message naming --headless and 1). It touches none of the game's state, so the
// game's save may open on another thread meanwhile.
int OpenGameWindow(const AppOptions& options, GameWindow& out);

// Plays in `game`, opened by OpenGameWindow; each loop: window events into Input, the
// fixed 1/60 s steps that the real time since the last loop owes (each one `perFrame`, which may be
// empty, then Engine::Frame), render, swap, paced to Time::targetFrameRate. Ends when the window closes, Engine::Quit is called, or options.seconds /
// options.frames are reached. With --screenshot/--at the frames step by the fixed 1/60 s, the frame
// at game time T is saved and the run ends there (unless seconds or frames ask for more). Returns
// the exit code.
// With `watch`, a replay of the last seconds asked between two steps starts there, and while it is
// on the game takes no step (its frame stays on screen). `stop`, when given, ends the run once it
// says so after a step. `then`, when given, is what follows the windowed part: it takes the run's
// exit code and gives the program's (on the page, whose loop outlives this call, it runs when the
// loop ends, and the page's shell is told the final code).
int RunWindowed(const AppOptions& options, GameWindow& game, const std::function<void()>& perFrame,
                LastSecondsReplay* watch = nullptr, const std::function<bool()>& stop = {},
                const std::function<int(int)>& then = {});

// Renders the current state of the game (its main camera and the UI draw list) offscreen at
// Input's screen size and saves it as a PNG. For headless runs that want a picture.
bool RenderOffscreenScreenshot(const std::string& path, std::string& error);

// Renders one screen offscreen for options.benchRenderFrames frames at options.width ×
// options.height and prints the median and 99th percentile frame times and the draw calls. The
// screen is options.benchScene: "run", a fixed busy scene (track, trains, barriers, coins,
// scenery), then as many frames smoothed as the window draws them; "ad-over-run", the same with a
// full-screen house advert over it; "loading" and "menu", the game's own loading screen half-way
// and its main menu, reached from `firstScene` as at launch. With --screenshot it also saves the
// last unsmoothed frame. Replaces whatever scene is loaded. Returns the exit code.
int RunRenderBench(const AppOptions& options, int firstScene);

}  // namespace rr::app
