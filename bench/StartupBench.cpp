// Start to first frame: the game launched as the player launches it (a fresh save, `--frames 1`),
// timed from just before the launch to its first frame presented, by the monotonic clock the game
// writes in its "first frame on screen" line. In a window when DISPLAY is set (run under Xvfb for
// the software rasteriser), offscreen otherwise. Reports the median and 90th percentile.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

double monotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Runs the game (or another program that writes the same line) once; the moment of its first frame
// by the monotonic clock, or a negative number.
double launchOnce(const std::string& binary, std::vector<std::string> args, std::string& output) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  args.insert(args.begin(), binary);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  output.clear();
  char buf[4096];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) output.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  const std::string key = "(monotonic clock ";
  const size_t at = output.find(key);
  return at == std::string::npos ? -1 : std::strtod(output.c_str() + at + key.size(), nullptr);
}

void BM_StartToFirstFrame(benchmark::State& state) {
  // No display: SDL's offscreen driver, a real EGL context without a window.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::filesystem::path base = std::filesystem::temp_directory_path() / ("railrush-startup-" + std::to_string(getpid()));
  std::vector<double> samples;
  std::string output;
  int run = 0;
  for (auto _ : state) {
    const std::string dir = (base / std::to_string(run++)).string();
    std::filesystem::create_directories(dir);
    const double launched = monotonicSeconds();
    const double shown = launchOnce(RR_GAME_BINARY, {"--frames", "1", "--data-dir", dir}, output);
    if (shown < 0) {
      state.SkipWithError(("the game did not report its first frame: " + output).c_str());
      break;
    }
    samples.push_back((shown - launched) * 1e3);
    state.SetIterationTime(shown - launched);
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters["p50_ms"] = samples[samples.size() / 2];
  state.counters["p90_ms"] = samples[std::min(samples.size() - 1, static_cast<size_t>(samples.size() * 0.9))];
  state.SetLabel(std::getenv("DISPLAY") ? "window" : "offscreen");
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The game's start to first frame against the floor's (bench/rr_floor --first-frame: a window, a
// context, one program, one frame, in plain SDL2 and GLES), launched in turns so that a busy machine
// slows both alike. The time is the game's; the counters give both medians and their ratio.
void BM_FirstFrameAgainstTheFloor(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::filesystem::path base = std::filesystem::temp_directory_path() / ("railrush-floor-" + std::to_string(getpid()));
  std::vector<double> game, floor;
  std::string output;
  int run = 0;
  for (auto _ : state) {
    const std::string dir = (base / std::to_string(run++)).string();
    std::filesystem::create_directories(dir);
    double launched = monotonicSeconds();
    const double shown = launchOnce(RR_GAME_BINARY, {"--frames", "1", "--data-dir", dir}, output);
    const double gameTime = shown - launched;
    launched = monotonicSeconds();
    const double floorShown = launchOnce(RR_FLOOR_BINARY, {"--first-frame"}, output);
    if (shown < 0 || floorShown < 0) {
      state.SkipWithError(("a first frame was not reported: " + output).c_str());
      break;
    }
    game.push_back(gameTime * 1e3);
    floor.push_back((floorShown - launched) * 1e3);
    state.SetIterationTime(gameTime);
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  if (game.empty()) return;
  state.counters["game_p50_ms"] = median(game);
  state.counters["floor_p50_ms"] = median(floor);
  state.counters["ratio"] = median(game) / median(floor);
  state.SetLabel(std::getenv("DISPLAY") ? "window" : "offscreen");
}
BENCHMARK(BM_FirstFrameAgainstTheFloor)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
