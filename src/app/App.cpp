#include "app/App.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "app/ScriptRunner.h"
#include "content/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StateDump.h"

namespace rr::app {
namespace {

constexpr int kBadArguments = 2;

// Numbers on the command line: a clear word on what was expected, rather than a range dump.
CLI::Validator number(bool whole, bool positive) {
  const std::string what = std::string(positive ? "a number above 0" : "a number of 0 or more") +
                           (whole ? " (whole)" : "");
  return CLI::Validator(
      [=](std::string& in) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(in.c_str(), &end);
        const bool ok = !in.empty() && end && *end == '\0' && std::isfinite(v) && (positive ? v > 0 : v >= 0) &&
                        (!whole || v == std::floor(v));
        return ok ? std::string() : "expected " + what + ", got '" + in + "'";
      },
      positive ? "NUMBER>0" : "NUMBER>=0");
}

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/railrush";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/railrush";
  return ".railrush";
}

// Fills `o` from the command line; returns -1 to go on, or the exit code.
int parseCommandLine(int argc, char** argv, AppOptions& o) {
  CLI::App cli{"Rail Rush: a three-lane endless runner. Swipe (or use the arrow keys) to change lane, "
               "jump and roll; double-tap (Space) for a hoverboard.",
               "railrush"};
  double seconds = 0, at = 0;
  int64_t frames = 0;
  int benchFrames = 0;
  cli.add_flag("--headless", o.headless, "No window and no sound: the real game at a fixed 1/60 s step, as fast as it runs");
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Quit after this many seconds of game time")
                         ->check(number(false, false));
  auto* framesOpt = cli.add_option("--frames", frames, "Quit after this many frames")->check(number(true, false));
  auto* seedOpt = cli.add_option("--seed", o.seed, "Seed of the random numbers (the same seed and input give the same game)");
  cli.add_option("--data-dir", o.dataDir, "Where the save and the log live (default $XDG_DATA_HOME/railrush)");
  cli.add_option("--script", o.scriptPath,
                 "Commands to play, one a line: wait SECONDS, frames N, swipe up|down|left|right, double-tap, "
                 "tap X Y, press OBJECT-NAME, dump")
      ->check(CLI::ExistingFile);
  cli.add_option("--state-out", o.stateOut, "Write the final state as JSON to FILE, or - for standard output");
  cli.add_flag("--stats", o.stats, "Print frames, wall time, CPU per frame (p50/p99), objects alive and peak memory");
  auto* shotOpt = cli.add_option("--screenshot", o.screenshotPath, "Save the frame at game time --at T as a PNG");
  auto* atOpt = cli.add_option("--at", at, "Game time of the screenshot, in seconds")->check(number(false, false));
  auto* benchOpt = cli.add_option("--bench-render", benchFrames,
                                  "Render a fixed busy scene offscreen for N frames and print frame times and draw calls")
                       ->check(number(true, true));
  shotOpt->needs(atOpt);
  atOpt->needs(shotOpt);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "railrush: %s\nRun railrush --help for the options.\n", e.what());
    return kBadArguments;
  }
  if (*secondsOpt) o.seconds = seconds;
  if (*framesOpt) o.frames = frames;
  if (*atOpt) o.screenshotAt = at;
  if (*benchOpt) o.benchRenderFrames = benchFrames;
  o.seedGiven = static_cast<bool>(*seedOpt);
  if (!o.seedGiven) o.seed = o.headless ? 0 : std::random_device{}();
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  return -1;
}

bool prepareDataDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "railrush: cannot create the data directory %s: %s\n", dir.c_str(), ec.message().c_str());
    return false;
  }
  if (!Log::OpenFile(dir + "/railrush.log"))
    std::fprintf(stderr, "railrush: cannot open the log file in %s; logging to stderr only\n", dir.c_str());
  return true;
}

}  // namespace

int Main(int argc, char** argv) {
  AppOptions options;
  if (const int code = parseCommandLine(argc, argv, options); code >= 0) return code;

  ScriptRunner script;
  if (!options.scriptPath.empty()) {
    std::string error;
    if (!script.Load(options.scriptPath, error)) {
      std::fprintf(stderr, "railrush: %s\n", error.c_str());
      return kBadArguments;
    }
    script.setDumpSink([] {
      const std::string line = StateDump::Line() + "\n";
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fflush(stdout);
    });
  }
  if (!prepareDataDir(options.dataDir)) return 1;

  Random::Seed(options.seed);
  Log::Info("seed " + std::to_string(options.seed));
  const int first = content::RegisterScenes();
  SceneManager::LoadScene(first);
  SceneManager::ProcessPending();

  int code = 0;
  if (options.headless) {
    code = RunHeadless(options, options.scriptPath.empty() ? nullptr : &script);
  } else {
    std::fprintf(stderr, "railrush: no window in this build yet; run with --headless\n");
    code = 1;
  }
  Engine::Shutdown();
  Log::CloseFile();
  return code;
}

}  // namespace rr::app
