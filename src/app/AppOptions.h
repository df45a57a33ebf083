#pragma once
// What the command line asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rr::app {

struct AppOptions {
  bool headless = false;
  std::optional<double> seconds;   // quit after this much game time (unscaled)
  std::optional<int64_t> frames;   // quit after this many frames
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;             // empty: $XDG_DATA_HOME/railrush
  std::string scriptPath;
  std::string stateOut;            // file or "-" for stdout
  bool stats = false;
  double statsEvery = 0;           // seconds of game time between lines of live counts; 0: none
  std::string screenshotPath;
  std::optional<double> screenshotAt;  // game time of the screenshot
  std::optional<int> benchRenderFrames;
  std::string benchScene = "run";  // run, menu, loading or ad-over-run
  std::string benchLoadPath;       // where the render benchmark writes its last frame's draws
  std::vector<std::string> settings;  // KEY=VALUE overrides of settings.json
  int width = 540;
  int height = 960;
  std::string recordPath;          // write the launch's run record here at exit
  std::string replayPath;          // play this run record back
  bool verifying = false;          // --verify: replay headless, print the proven score
  bool sessionReport = false;      // --session-report: play a player's session and print its table
  bool advertsCloseThemselves = false;  // headless launches close the house adverts by themselves
  std::optional<int64_t> day;      // the day of the daily run (days since 1970-01-01); empty: today
  // --show-frames FROM:TO with --replay: the frames before FROM are played unseen as fast as they
  // run, FROM to TO are shown at their own pace (a tap skips them), the rest is played unseen.
  std::optional<uint64_t> showFrom, showTo;
  std::optional<int> windowX, windowY;  // --window-at: where the shown replay's window goes
  bool silent = false;                  // no sound output, in a window too
};

}  // namespace rr::app
