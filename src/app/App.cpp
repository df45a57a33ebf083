#include "app/App.h"


#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <variant>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "app/LastSecondsReplay.h"
#include "app/RecordedLaunch.h"
#include "app/ScriptRunner.h"
#include "app/SessionPlayer.h"
#include "app/ShownReplay.h"
#include "app/WindowedRun.h"
#include "content/Scenes.h"
#include "content/Thumbnails.h"
#include "platform/engine/Culling.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/KeyGestures.h"
#include "platform/engine/Log.h"
#include "platform/engine/PhysicsMemory.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StateDump.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/replay/InputRecorder.h"
#include "platform/replay/InputReplayer.h"
#include "replay/Ghost.h"
#include "replay/WatchAgain.h"
#include "runner/Autoplay.h"
#include "track/DailyRun.h"
#include "track/WorldOrigin.h"
#include "ui/DefaultButton.h"
#include "platform/ads/DesktopServices.h"
#include "platform/settings/Settings.h"
#include "platform/social/DeviceSecret.h"
#include "platform/store/DataDir.h"
#include "platform/store/SqliteStore.h"

namespace rr::app {
namespace {

constexpr int kBadArguments = 2;
// Live counts are sampled at most once a frame.
constexpr double kMinStatsEvery = 1.0 / 60;

// Numbers on the command line: a clear word on what was expected, rather than a range dump.
CLI::Validator number(bool whole, bool positive) {
  const std::string what = std::string(positive ? "a number above 0" : "a number of 0 or more") +
                           (whole ? " (whole)" : "");
  return CLI::Validator(
      [=](std::string& in) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(in.c_str(), &end);
        // The whole text must be one finite number: "12x" leaves end on the x, "1e999" overflows
        // to infinity and "nan" is not finite, so all three fail. With `whole`, 2.5 fails because
        // its floor is 2.
        const bool ok = !in.empty() && end && *end == '\0' && std::isfinite(v) && (positive ? v > 0 : v >= 0) &&
                        (!whole || v == std::floor(v));
        return ok ? std::string() : "expected " + what + ", got '" + in + "'";
      },
      positive ? "NUMBER>0" : "NUMBER>=0");
}


// Fills `o` from the command line; returns -1 to go on, or the exit code.
int parseCommandLine(int argc, char** argv, AppOptions& o, RunRecord& record) {
  CLI::App cli{"Rail Rush: a three-lane endless runner. Swipe (or use the arrow keys) to change lane, "
               "jump and roll; double-tap (Space) for a hoverboard.",
               "railrush"};
  double seconds = 0, at = 0;
  int64_t frames = 0;
  int benchFrames = 0;
  bool autoplay = false;
  cli.add_flag("--headless", o.headless, "No window and no sound: the real game at a fixed 1/60 s step, as fast as it runs");
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Quit after this many seconds of game time")
                         ->check(number(false, false));
  auto* framesOpt = cli.add_option("--frames", frames, "Quit after this many frames")->check(number(true, false));
  auto* seedOpt = cli.add_option("--seed", o.seed, "Seed of the random numbers (the same seed and input give the same game)");
  cli.add_option("--data-dir", o.dataDir, "Where the save and the log live (default $XDG_DATA_HOME/railrush)");
  cli.add_option("--script", o.scriptPath,
                 "Commands to play, one a line: wait SECONDS, wait-real SECONDS, frames N, swipe up|down|left|right, double-tap, "
                 "tap X Y, tap-on WIDGET-NAME, press OBJECT-NAME, dump")
      ->check(CLI::ExistingFile);
  cli.add_option("--state-out", o.stateOut, "Write the final state as JSON to FILE, or - for standard output");
  cli.add_flag("--autoplay", autoplay, "A bot plays: it starts the runs, swipes past the obstacles and takes the coins");
  std::string windowSize;
  cli.add_option("--window", windowSize, "The window's size in pixels, WIDTHxHEIGHT, portrait or landscape (default 540x960)")
      ->check([](const std::string& text) -> std::string {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 240 ||
            h < 240 || w > 7680 || h > 7680)
          return "a size WIDTHxHEIGHT of 240 to 7680 pixels a side, such as 1280x720";
        return "";
      });
  auto* sessionOpt = cli.add_flag("--session-report", o.sessionReport,
                                  "Play a player's session headless (the bot runs, the player taps the menus, the shop, "
                                  "pauses, revives and adverts) for --seconds (default an hour) and print a table per hour: "
                                  "interstitials, the longest wait, taps that changed nothing, purchases, coins per run");
  cli.add_flag("--stats", o.stats, "Print frames, wall time, CPU per frame (p50/p99), objects alive and peak memory");
  cli.add_option("--stats-every", o.statsEvery,
                 "Every SECONDS of game time, print a line of live counts to stderr: objects, components, "
                 "physics bodies and colliders, routines, pooled blocks, heap, resident and peak memory, the bot's runs and deaths")
      ->check(number(false, true))
      ->check(CLI::Validator(
          [](std::string& in) -> std::string {
            return std::strtod(in.c_str(), nullptr) >= kMinStatsEvery
                       ? std::string()
                       : "expected at least " + std::to_string(kMinStatsEvery) + " seconds (one frame), got '" + in + "'";
          },
          "SECONDS>=1/60"));
  auto* shotOpt = cli.add_option("--screenshot", o.screenshotPath, "Save the frame at game time --at T as a PNG");
  auto* atOpt = cli.add_option("--at", at, "Game time of the screenshot, in seconds")->check(number(false, false));
  auto* benchOpt = cli.add_option("--bench-render", benchFrames,
                                  "Render a fixed busy scene offscreen for N frames and print frame times and draw calls")
                       ->check(number(true, true));
  auto* sceneOpt = cli.add_option("--bench-scene", o.benchScene,
                                  "What --bench-render draws: run (the busy scene, the default), menu, loading (the "
                                  "game's own screens) or ad-over-run (a full-screen advert over the busy scene)")
                       ->check(CLI::IsMember({"run", "menu", "loading", "ad-over-run"}));
  sceneOpt->needs(benchOpt);
  cli.add_option("--bench-load-out", o.benchLoadPath,
                 "With --bench-render: write the last frame's draws to FILE, for bench/rr_floor to replay")
      ->needs(benchOpt);
  std::string keys;
  for (const std::string_view k : Settings::Keys()) keys += (keys.empty() ? "" : ", ") + std::string(k);
  cli.add_option("--set", o.settings,
                 "Override a setting for this run, KEY=VALUE (repeatable); settings.json in "
                 "$XDG_CONFIG_HOME/railrush holds the same keys: " + keys +
                     " (msaa_samples: auto, 0, 2, 4, 8 or 16)");
  int64_t day = 0;
  auto* dayOpt = cli.add_option("--day", day, "The day of the daily run, in days since 1970-01-01 (default: today, UTC)");
  cli.add_option("--record", o.recordPath, "At exit, write the record of the launch's last run to FILE");
  std::string verifyPath;
  auto* replayOpt = cli.add_option("--replay", o.replayPath,
                                   "Play a run record back (in a window, or with --headless); the launch ends on "
                                   "the state the recorded one ended on");
  auto* verifyOpt = cli.add_option("--verify", verifyPath,
                                   "Replay a run record headless and print 'score N' for the run it ends with, or "
                                   "why it is not a valid run (exit code 3)");
  std::string showFrames, windowAt;
  auto* showOpt = cli.add_option("--show-frames", showFrames,
                                 "With --replay: play the frames before FROM unseen as fast as they run, show FROM "
                                 "to TO at the game's pace under a REPLAY label (a tap skips), then the rest unseen; FROM:TO")
                      ->check([](const std::string& text) -> std::string {
                        unsigned long long from = 0, to = 0;
                        char colon = 0, extra = 0;
                        if (std::sscanf(text.c_str(), "%llu%c%llu%c", &from, &colon, &to, &extra) != 3 || colon != ':' ||
                            from == 0 || to < from)
                          return "two frame numbers FROM:TO, 1 or more, FROM not after TO, such as 120:480";
                        return "";
                      });
  showOpt->needs(replayOpt);
  auto* atWindowOpt = cli.add_option("--window-at", windowAt,
                                     "Open the window without a frame, its top left at X,Y on the screen (a replay "
                                     "shown over the game's own window)")
                          ->check([](const std::string& text) -> std::string {
                            int x = 0, y = 0;
                            char comma = 0, extra = 0;
                            if (std::sscanf(text.c_str(), "%d%c%d%c", &x, &comma, &y, &extra) != 3 || comma != ',')
                              return "a point X,Y in screen pixels, such as 100,40";
                            return "";
                          });
  atWindowOpt->excludes("--headless");
  shotOpt->needs(atOpt);
  atOpt->needs(shotOpt);
  for (auto* replaying : {replayOpt, verifyOpt}) {
    replaying->excludes(seedOpt)->excludes(secondsOpt)->excludes(framesOpt)->excludes(dayOpt);
    replaying->excludes("--script")->excludes("--autoplay");
  }
  replayOpt->excludes(verifyOpt);
  sessionOpt->excludes("--script")->excludes("--autoplay")->excludes(replayOpt)->excludes(verifyOpt);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "railrush: %s\nRun railrush --help for the options.\n", e.what());
    return kBadArguments;
  }
  if (!windowSize.empty()) std::sscanf(windowSize.c_str(), "%d%*c%d", &o.width, &o.height);
  if (*showOpt) {
    unsigned long long from = 0, to = 0;
    std::sscanf(showFrames.c_str(), "%llu:%llu", &from, &to);
    o.showFrom = from;
    o.showTo = to;
    // A replay shown again is watched, not heard: its coins and its crash have had their sounds.
    o.silent = true;
  }
  if (*atWindowOpt) {
    int x = 0, y = 0;
    std::sscanf(windowAt.c_str(), "%d,%d", &x, &y);
    o.windowX = x;
    o.windowY = y;
  }
  if (*secondsOpt) o.seconds = seconds;
  if (*dayOpt) o.day = day;
  if (*framesOpt) o.frames = frames;
  if (*atOpt) o.screenshotAt = at;
  if (*benchOpt) o.benchRenderFrames = benchFrames;
  if (autoplay) game::Autoplay::Enable();
  o.seedGiven = static_cast<bool>(*seedOpt);
  if (!o.seedGiven) o.seed = o.headless ? 0 : std::random_device{}();
  o.advertsCloseThemselves = o.headless;
  if (o.sessionReport) {
    // A session is played headless, by the bot in the runs and the session player between them;
    // the player closes the adverts.
    o.headless = true;
    o.advertsCloseThemselves = false;
    if (!o.seconds && !o.frames) o.seconds = 3600;
    game::Autoplay::Enable();
    game::Autoplay::LeaveMenus(true);
  }
  std::string error;
  if (*verifyOpt) {
    o.replayPath = verifyPath;
    o.verifying = true;
    o.headless = true;
  }
  if (!o.replayPath.empty()) {
    if (!LoadRecordFile(o.replayPath, record, error)) {
      std::fprintf(stderr, "railrush: %s\n", error.c_str());
      return kInvalidRecord;
    }
    if (o.verifying && !record.hasRun()) {
      std::fprintf(stderr, "railrush: not a valid run: the record %s holds no finished run\n", o.replayPath.c_str());
      return kInvalidRecord;
    }
    if (!ApplyRecordToOptions(record, o, error)) {
      std::fprintf(stderr, "railrush: %s: not a valid run: %s\n", o.replayPath.c_str(), error.c_str());
      return kInvalidRecord;
    }
  }
  if (!Settings::LoadForProgram(o.settings, error)) {
    std::fprintf(stderr, "railrush: --set: %s\nRun railrush --help for the options.\n", error.c_str());
    return kBadArguments;
  }
  return -1;
}

void openLog(const std::string& dataDir) {
  // The empty name is tested first, or the path would become /railrush.log, at the root of the
  // file system.
  if (dataDir.empty() || !Log::OpenFile(dataDir + "/railrush.log"))
    Log::Warning("no log file (data directory \"" + dataDir + "\" not writable); logging to stderr only");
}

// The engine's systems for this run: physics storage first (before any body exists), then what
// runs at the end of every frame.
void installSystems(const AppOptions& options) {
  // A headless game sees the screen of the default window, so that swipes measure the same.
  Input::SetScreenSize(options.width, options.height);
  PhysicsMemory::Install();
  // Headless runs place and press widgets but draw no quads, unless they are to take a picture.
  ui::UiSystem::Install(/*drawing=*/!options.headless || !options.screenshotPath.empty());
  Culling::Install();
  // The world's origin follows the runner, between frames.
  game::WorldOrigin::Install();
  // "How did I die?" counts its seconds in frames of play.
  game::WatchAgain::Install();
  // A window opens the sound output after its first frame is on screen; the render benchmark
  // never does.
  AudioDevice::Install(/*silent=*/options.headless || options.silent, /*openLater=*/!options.headless);
  game::DefaultButton::BindKeys();
}

// The window (and its renderer) and the save in `dataDir`, opened side by side: the save on a thread
// of its own where there are threads. Returns -1 when the window is open, else the exit code; the
// save is open either way.
int openWindowAndSave(const AppOptions& options, const std::string& dataDir, GameWindow& window,
                      std::unique_ptr<SqliteStore>& store) {
#if defined(__EMSCRIPTEN__)
  store = SqliteStore::Open(dataDir);
  return OpenGameWindow(options, window);
#else
  std::future<std::unique_ptr<SqliteStore>> opening =
      std::async(std::launch::async, [&dataDir] { return SqliteStore::Open(dataDir); });
  const int failed = OpenGameWindow(options, window);
  store = opening.get();
  return failed;
#endif
}

nlohmann::json storeState() {
  nlohmann::json keys = nlohmann::json::object();
  for (const StoreEntry& e : KeyValueStore::Current().Entries())
    if (e.key != DeviceSecret::kKey && e.key != game::Ghost::kTraceKey) std::visit([&](const auto& v) { keys[e.key] = v; }, e.value);
  return keys;
}

// Whether what the store holds is on disk: "saved" with nothing unsaved means every value in
// "store" would be there after a crash.
nlohmann::json savingState(const SqliteStore& store) {
  static constexpr const char* kNames[] = {"saved", "failing", "read-only", "not-kept", "in-use"};
  return {{"state", kNames[static_cast<int>(store.saving())]}, {"unsaved", store.pendingWrites()}};
}

}  // namespace

int Main(int argc, char** argv) {
  AppOptions options;
  RunRecord replayed;
  if (const int code = parseCommandLine(argc, argv, options, replayed); code >= 0) return code;
  const bool replaying = !options.replayPath.empty();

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
    script.setPresser([](const std::string& name, std::string& why) { return ui::UiSystem::PressByName(name, &why); });
    script.setTapFinder([](const std::string& name, float& x, float& y, std::string& why) {
      Vec2 at;
      if (!ui::UiSystem::TapPointOf(name, at, &why)) return false;
      x = at.x;
      y = at.y;
      return true;
    });
  }
  // A replay plays in a save of its own, made from the record, and leaves the player's alone.
  const std::string dataDir = replaying ? std::string() : DataDir::Resolve(options.dataDir);
  if (options.verifying) Log::SetEchoToStderr(false);
  else if (!replaying) openLog(dataDir);
  installSystems(options);

  // The render benchmark draws the game's own screens on a save of its own that it leaves nothing in.
  const bool bench = options.benchRenderFrames.has_value();
  // A replay shown again opens its window only when the shown frames come.
  std::unique_ptr<GameWindow> gameWindow =
      options.headless || bench || options.showFrom ? nullptr : std::make_unique<GameWindow>();
  std::unique_ptr<SqliteStore> store;
  int failed = -1;
  if (dataDir.empty() || bench) {
    store = SqliteStore::OpenInMemory();
    if (gameWindow) failed = OpenGameWindow(options, *gameWindow);
  } else if (gameWindow) {
    // The save opens and checks itself while the window and its GL context are made, which takes
    // the system most of the wait for the first frame; nothing reads the save before both are done.
    failed = openWindowAndSave(options, dataDir, *gameWindow, store);
  } else {
    store = SqliteStore::Open(dataDir);
  }
  if (failed >= 0) {
    gameWindow.reset();
    Engine::Shutdown();
    store.reset();
    Log::CloseFile();
    return failed;
  }
  KeyValueStore::SetCurrent(store.get());
  // The interface's pictures of the models are drawn at the first start and read back after.
  content::Thumbnails::SetCacheDir(dataDir.empty() ? std::string() : dataDir + "/icons");
  DeviceSecret::Ensure(*store);
  if (replaying) SeedStore(replayed, *store);
  StateDump::Register("store", storeState);
  StateDump::Register("saving", [&store] { return savingState(*store); });
  // Web requests, the phone's services and house adverts; a headless run launches nothing.
  DesktopServices services({.headless = options.headless || replaying || bench,
                            .seed = options.seed,
                            .advertsCloseThemselves = options.advertsCloseThemselves});

  Random::Seed(options.seed);
  Log::Info("seed " + std::to_string(options.seed));
  RunRecord header = replaying ? replayed : LaunchHeader(options, *store);
  game::DailyRun::SetToday(header.day);
  InputRecorder::Start(std::move(header));
  std::optional<InputReplayer> replayer;
  if (replaying) replayer.emplace(replayed);
  if (options.sessionReport) SessionPlayer::Start(options.seed);
  const int first = content::RegisterScenes();
  if (bench) {
    const int code = RunRenderBench(options, first);
    InputRecorder::Stop();
    Engine::Shutdown();
    StateDump::Clear();
    KeyValueStore::SetCurrent(nullptr);
    return code;
  }
  SceneManager::LoadScene(first);
  SceneManager::ProcessPending();

  // Before each frame: the script's or the replay's input for it.
  int feedFailure = 0;
  const auto beforeFrame = [&]() -> FeedStep {
    std::string error;
    if (replayer) {
      if (replayer->BeforeFrame(error)) return FeedStep::Go;
      std::fprintf(stderr, "railrush: %s: not a valid run: %s\n", options.replayPath.c_str(), error.c_str());
      feedFailure = kInvalidRecord;
      return FeedStep::Fail;
    }
    if (options.scriptPath.empty()) return FeedStep::Go;
    if (!script.Step(error)) {
      std::fprintf(stderr, "railrush: %s\n", error.c_str());
      feedFailure = kBadArguments;
      return FeedStep::Fail;
    }
    return script.finished() ? FeedStep::Done : FeedStep::Go;
  };
  // "How did I die?" plays the last seconds in a second game; a replay only shows them.
  std::optional<LastSecondsReplay> watch;
  if (replaying) watch.emplace(LastSecondsReplay::ForAReplay{});
  else watch.emplace(LastSecondsReplay::ThisProgram(), dataDir, options.headless);
  LastSecondsReplay* watching = &*watch;
  int code = 0;
  if (options.showFrom) {
    code = RunShownReplay(options, beforeFrame);
  } else if (options.headless) {
    const bool fed = replayer || !options.scriptPath.empty();
    code = RunHeadless(options, fed ? BeforeFrame(beforeFrame) : BeforeFrame(), watching);
  } else {
    code = RunWindowed(
        options, *gameWindow,
        [&] {
          const FeedStep step = beforeFrame();
          if (step == FeedStep::Fail || (step == FeedStep::Done && !options.seconds && !options.frames)) Engine::Quit();
        },
        watching);
    gameWindow.reset();
    if (code == 0 && !feedFailure) code = FinishRun(options, nullptr);
  }
  watch.reset();
  if (feedFailure) code = feedFailure;
  if (code == 0 && options.verifying) code = ReportVerified(replayed);
  if (options.sessionReport)
    if (SessionPlayer* session = SessionPlayer::current()) std::cout << session->Report() << std::flush;
  if (!options.recordPath.empty()) {
    std::string error;
    if (!WriteRecordFile(options.recordPath, error)) {
      std::fprintf(stderr, "railrush: %s\n", error.c_str());
      if (code == 0) code = 1;
    }
  }
  replayer.reset();
  InputRecorder::Stop();
  Engine::Shutdown();
  StateDump::Clear();
  KeyValueStore::SetCurrent(nullptr);
  store.reset();
  Log::CloseFile();
  return code;
}

}  // namespace rr::app
