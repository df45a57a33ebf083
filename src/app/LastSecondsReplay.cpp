#include "app/LastSecondsReplay.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
  if (workDir_.empty())
    workDir_ = (std::filesystem::temp_directory_path() / ("railrush-replay-" + std::to_string(::getpid()))).string();
}

LastSecondsReplay::~LastSecondsReplay() {
  if (child_ <= 0) return;
  // The game is leaving while a replay shows: the replay goes with it.
  ::kill(child_, SIGTERM);
  int status = 0;
  ::waitpid(child_, &status, 0);
  Input::SetLiveInputBlocked(false);
}

LastSecondsReplay::LastSecondsReplay(ForAReplay) : headless_(true), answersOnly_(true) {}

std::string LastSecondsReplay::ThisProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.string();
}

std::string LastSecondsReplay::path(const char* name) const { return (std::filesystem::path(workDir_) / name).string(); }

bool LastSecondsReplay::StartAsked(const Window* window) {
  const std::optional<game::WatchAgain::Span> asked = game::WatchAgain::TakeRequest();
  if (!asked || child_ > 0) return false;
  if (answersOnly_) {
    game::WatchAgain::Ended(/*shown=*/true);
    return false;
  }
  const auto refuse = [](const std::string& why) {
    Log::Warning("cannot replay the last seconds: " + why);
    game::WatchAgain::Ended(/*shown=*/false);
    return false;
  };
  if (program_.empty()) return refuse("the game's program cannot be found");
  if (!InputRecorder::recording()) return refuse("this launch is not recorded");
  const RunRecord record = InputRecorder::RecordUntilNow();
  const uint64_t to = std::min<uint64_t>(asked->to, record.endFrame);
  std::error_code made;
  std::filesystem::create_directories(workDir_, made);
  if (!writeFile(path("watch-again.rec"), record.Encode())) return refuse("cannot write " + path("watch-again.rec"));
  std::filesystem::remove(path("watch-again-state.json"), made);
  liveState_ = comparable(StateDump::Line());

  std::vector<std::string> args = {program_,           "--replay",     path("watch-again.rec"), "--show-frames",
                                   std::to_string(asked->from) + ":" + std::to_string(to), "--state-out",
                                   path("watch-again-state.json")};
  // The second game talks to no service: its adverts, scores and the studio's other titles were
  // the live game's, and a replay reports nothing.
  for (const std::string_view key : Settings::AddressKeys()) args.insert(args.end(), {"--set", std::string(key) + "="});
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
  ++started_;
  // Nothing reaches this game while the replay is on: a tap there skips the replay, not a button here.
  Input::SetLiveInputBlocked(true);
  Log::Info("after frame " + std::to_string(record.endFrame) + ", replaying the last seconds: frames " + std::to_string(asked->from) + " to " + std::to_string(to) +
            " of " + std::to_string(record.endFrame));
  if (headless_ || !window) {
    int status = 0;
    ::waitpid(child_, &status, 0);
    finish(status);
  }
  return true;
}

bool LastSecondsReplay::showing() {
  if (child_ <= 0) return false;
  int status = 0;
  if (::waitpid(child_, &status, WNOHANG) == 0) return true;
  finish(status);
  return false;
}

void LastSecondsReplay::finish(int status) {
  child_ = -1;
  Input::SetLiveInputBlocked(false);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Log::Warning("the replay of the last seconds failed (exit " +
                 std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "); its output is in " +
                 path("watch-again.log"));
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
