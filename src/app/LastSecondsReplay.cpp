#include "app/LastSecondsReplay.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/StateDump.h"
#include "platform/engine/Window.h"
#include "platform/replay/InputRecorder.h"
#include "platform/settings/Settings.h"
#include "replay/WatchAgain.h"

extern char** environ;

namespace rr::app {
namespace {

// What only the live game has: its whole save (a replay's save holds only what shapes play) and
// whether that save is on disk.
constexpr const char* kLiveOnlySections[] = {"store", "saving"};

std::string comparable(const std::string& line) {
  nlohmann::json state = nlohmann::json::parse(line, nullptr, false);
  if (state.is_discarded()) return std::string();
  for (const char* key : kLiveOnlySections) state.erase(key);
  return state.dump();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

LastSecondsReplay::LastSecondsReplay(std::string program, std::string workDir, bool headless)
    : program_(std::move(program)), workDir_(std::move(workDir)), headless_(headless) {
#if defined(__EMSCRIPTEN__)
  // The page's data directory is copied to IndexedDB: its scratch files stay in memory.
  workDir_.clear();
#endif
  if (workDir_.empty())
    workDir_ = (std::filesystem::temp_directory_path() / ("railrush-replay-" + std::to_string(::getpid()))).string();
}

LastSecondsReplay::LastSecondsReplay(ForAReplay) : headless_(true), answersOnly_(true) {}

std::string LastSecondsReplay::ThisProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.string();
}

std::string LastSecondsReplay::path(const char* name) const { return (std::filesystem::path(workDir_) / name).string(); }

std::vector<std::string> LastSecondsReplay::arguments(const std::string& record, const std::string& stateOut,
                                                      uint64_t from, uint64_t to) {
  std::vector<std::string> args = {"--replay", record, "--show-frames", std::to_string(from) + ":" + std::to_string(to),
                                   "--state-out", stateOut};
  // The second game talks to no service: its adverts, scores and the studio's other titles were
  // the live game's, and a replay reports nothing.
  for (const std::string_view key : Settings::AddressKeys()) args.insert(args.end(), {"--set", std::string(key) + "="});
  // It smooths its picture as this game does (the record holds only what shapes play).
  const int samples = Settings::Current().msaaSamples;
  args.insert(args.end(), {"--set", "msaa_samples=" + (samples == Settings::kAutoSamples ? std::string("auto")
                                                                                          : std::to_string(samples))});
  return args;
}

bool LastSecondsReplay::StartAsked(const Window* window) {
  const std::optional<game::WatchAgain::Span> asked = game::WatchAgain::TakeRequest();
  if (!asked || running_) return false;
  if (answersOnly_) {
    game::WatchAgain::Ended(/*shown=*/true);
    return false;
  }
#if !defined(__EMSCRIPTEN__)
  if (program_.empty()) return refuse("the game's program cannot be found");
#endif
  if (!InputRecorder::recording()) return refuse("this launch is not recorded");
  const RunRecord record = InputRecorder::RecordUntilNow();
  const uint64_t to = std::min<uint64_t>(asked->to, record.endFrame);
  std::error_code made;
  std::filesystem::create_directories(workDir_, made);
  if (!writeFile(path("watch-again.rec"), record.Encode())) return refuse("cannot write " + path("watch-again.rec"));
  std::filesystem::remove(path("watch-again-state.json"), made);
  liveState_ = comparable(StateDump::Line());
  if (!launch(asked->from, to, window)) return false;
  running_ = true;
  ++started_;
  // Nothing reaches this game while the replay is on: a tap there skips the replay, not a button here.
  Input::SetLiveInputBlocked(true);
  Log::Info("after frame " + std::to_string(record.endFrame) + ", replaying the last seconds: frames " + std::to_string(asked->from) + " to " + std::to_string(to) +
            " of " + std::to_string(record.endFrame));
#if !defined(__EMSCRIPTEN__)
  if (headless_ || !window) {
    int status = 0;
    ::waitpid(child_, &status, 0);
    finishProcess(status);
  }
#endif
  return true;
}

bool LastSecondsReplay::refuse(const std::string& why) {
  Log::Warning("cannot replay the last seconds: " + why);
  game::WatchAgain::Ended(/*shown=*/false);
  return false;
}

#if defined(__EMSCRIPTEN__)

// The page shows the replay in a second copy of itself, in a frame laid over the canvas, with the
// record in that copy's own memory files (the shell's rrShowReplay): the page holds the scratch
// files here, and the shell writes the replay's end state beside them when it has ended.
bool LastSecondsReplay::launch(uint64_t from, uint64_t to, const Window* window) {
  // The game under node has no page to lay a replay over.
  if (headless_ || !window) return refuse("a game without a page cannot show a replay");
  static constexpr const char* kRecord = "/replay/watch-again.rec";
  static constexpr const char* kState = "/replay/watch-again-state.json";
  const nlohmann::json ask = {{"record", path("watch-again.rec")}, {"state", path("watch-again-state.json")},
                              {"replayRecord", kRecord}, {"replayState", kState},
                              {"args", arguments(kRecord, kState, from, to)}};
  const std::string text = ask.dump();
  const int started = EM_ASM_INT(
      {
        if (typeof Module.rrShowReplay !== "function") return 0;
        return Module.rrShowReplay(UTF8ToString($0)) ? 1 : 0;
      },
      text.c_str());
  if (!started) return refuse("this page cannot show a replay");
  return true;
}

bool LastSecondsReplay::showing() {
  if (!running_) return false;
  // The shell's word on the replay: still on, its exit code, or -1 when it could not run.
  const int outcome = EM_ASM_INT({
    const outcome = Module.rrReplayOutcome;
    return typeof outcome === "number" ? outcome : -2;
  });
  if (outcome == -2) return true;
  finish(outcome == 0, outcome);
  return false;
}

LastSecondsReplay::~LastSecondsReplay() = default;

#else

bool LastSecondsReplay::launch(uint64_t from, uint64_t to, const Window* window) {
  std::vector<std::string> args = arguments(path("watch-again.rec"), path("watch-again-state.json"), from, to);
  args.insert(args.begin(), program_);
  if (headless_ || !window) {
    args.push_back("--headless");
  } else {
    int x = 0, y = 0, w = 0, h = 0;
    window->placement(x, y, w, h);
    args.insert(args.end(), {"--window-at", std::to_string(x) + "," + std::to_string(y)});
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string logPath = path("watch-again.log");
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  const int failed = posix_spawn(&child_, program_.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) {
    child_ = -1;
    return refuse("cannot start " + program_ + ": " + std::strerror(failed));
  }
  return true;
}

bool LastSecondsReplay::showing() {
  if (!running_) return false;
  int status = 0;
  if (::waitpid(child_, &status, WNOHANG) == 0) return true;
  finishProcess(status);
  return false;
}

void LastSecondsReplay::finishProcess(int status) {
  child_ = -1;
  finish(WIFEXITED(status) && WEXITSTATUS(status) == 0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

LastSecondsReplay::~LastSecondsReplay() {
  if (child_ <= 0) return;
  // The game is leaving while a replay shows: the replay goes with it.
  ::kill(child_, SIGTERM);
  int status = 0;
  ::waitpid(child_, &status, 0);
  Input::SetLiveInputBlocked(false);
}

#endif

void LastSecondsReplay::finish(bool ran, int exitCode) {
  running_ = false;
  Input::SetLiveInputBlocked(false);
  if (!ran) {
#if defined(__EMSCRIPTEN__)
    const char* output = "the page's console";
#else
    const std::string output = path("watch-again.log");
#endif
    Log::Warning("the replay of the last seconds failed (exit " + std::to_string(exitCode) + "); its output is in " +
                 output);
    game::WatchAgain::Ended(/*shown=*/false);
    return;
  }
  // Shown: whatever the check below finds, the player has seen the crash again.
  game::WatchAgain::Ended(/*shown=*/true);
  const std::string replayed = comparable(readFile(path("watch-again-state.json")));
  if (replayed.empty() || replayed != liveState_) {
    writeFile(path("watch-again-live.json"), liveState_ + "\n");
    Log::Warning("the replay of the last seconds ended elsewhere than this game: compare " +
                 path("watch-again-state.json") + " with " + path("watch-again-live.json"));
    return;
  }
  ++matched_;
  Log::Info("the replay of the last seconds ended where this game is");
  std::error_code gone;
  // The replay's final state stays beside the log until the next replay, for a look.
  for (const char* name : {"watch-again.rec", "watch-again.log", "watch-again-live.json"})
    std::filesystem::remove(path(name), gone);
}

}  // namespace rr::app
