// Two copies of the game at once on one save, as a player who starts it twice meets it: real
// processes, the real save file and the real social service. The first copy logs in, posts the
// player's best and buys; while it is still running, the second starts on the same save, tries to
// buy and opens the leaderboard. The second must show the player's own coins (not an empty save),
// sell nothing it could never save, post no score, and say on its screen what it does; the first
// keeps everything, even when it is killed afterwards.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/http/LocalService.h"
#include "platform/social/PictureDecoder.h"
#include "platform/store/SqliteStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The JSON lines of a text whose last line may still be coming: only whole lines count.
std::vector<nlohmann::json> jsonLines(const std::string& text) {
  std::vector<nlohmann::json> all;
  std::istringstream lines(text.substr(0, text.rfind('\n') + 1));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded()) all.push_back(std::move(j));
    }
  return all;
}

// The keys a purchase changes, as a dump shows them (a key not there reads as 0, as the game reads it).
nlohmann::json wallet(const nlohmann::json& store) {
  nlohmann::json j;
  for (const char* key : {"coin", "giay", "coinmuving"}) j[key] = store.value(key, 0);
  return j;
}

// The share of the rows in the picture's top quarter (the banner and what lies under it) that are
// the save warning's red across most of the width.
double warningRowsOnTop(const fs::path& png) {
  std::string why;
  const auto picture = rr::PictureDecoder::Decode(slurp(png), why);
  if (!picture) {
    ADD_FAILURE() << png << ": " << why;
    return 0;
  }
  const int rows = picture->height / 4;
  int redRows = 0;
  for (int y = 0; y < rows; ++y) {
    int red = 0;
    for (int x = 0; x < picture->width; ++x) {
      const uint8_t* p = &picture->pixels[(static_cast<size_t>(y) * picture->width + x) * 4];
      if (p[0] > 170 && p[1] < 110 && p[2] < 120) ++red;
    }
    if (red > picture->width * 0.6) ++redRows;
  }
  return static_cast<double>(redRows) / rows;
}

class TwoCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("railrush-twocopies-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "save");
    // A player with coins to spend and a best score.
    auto store = rr::SqliteStore::Open((dir_ / "save").string());
    ASSERT_TRUE(store->persistent());
    store->SetInt("coin", 5000);
    store->SetInt("coinmuving", 4321);
    store->SetInt("hd", 1);
    store->Flush();
  }
  void TearDown() override {
    if (first_ > 0) {
      kill(first_, SIGKILL);
      waitpid(first_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }

  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

  std::vector<std::string> game(const std::string& address, const std::string& script, const std::string& shot) {
    std::vector<std::string> args = {RR_RAILRUSH_EXE, "--headless", "--seed", "3", "--set", "house_ad_fill_rate=0",
                                     "--set", "social_endpoint=" + address, "--set",
                                     "connectivity_test_url=" + address + "/", "--data-dir", (dir_ / "save").string(),
                                     "--script", (dir_ / script).string()};
    if (!shot.empty()) args.insert(args.end(), {"--screenshot", (dir_ / shot).string(), "--at", "4"});
    return args;
  }

  // Starts a copy whose dumps come back through a pipe, its log to `err`.
  pid_t spawn(const std::vector<std::string>& args, const std::string& err, int& out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir_ / err).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    std::vector<std::string> words = args;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out = fds[0];
    return rc == 0 ? pid : -1;
  }

  // Reads the copy's output until it has printed `count` dumps (or `seconds` pass).
  static std::string readDumps(int out, size_t count, double seconds) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (jsonLines(text).size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[65536];
      const ssize_t n = read(out, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<size_t>(n));
    }
    return text;
  }

  fs::path dir_;
  pid_t first_ = -1;
};

TEST_F(TwoCopies, TheSecondShowsThePlayersSaveSellsNothingPostsNothingAndTheFirstKeepsAll) {
  // The real service, its log kept to count what each copy sent it.
  const fs::path serviceLog = dir_ / "service.log";
  write("service.sh", "#!/bin/sh\nexec '" + rr::test::SourceDir() + "/tools/social/social_service.py' \"$@\" 2>>'" +
                          serviceLog.string() + "'\n");
  fs::permissions(dir_ / "service.sh", fs::perms::owner_all);
  rr::test::LocalService service((dir_ / "service.sh").string(),
                                 {"--port", "0", "--db", (dir_ / "social.sqlite3").string(), "--logins-per-address",
                                  "0", "--with-parent"});
  ASSERT_TRUE(service.running()) << service.error();

  // The first copy: logs in from the leaderboard (opened again, it posts the best), buys sneakers,
  // and is still playing when the second has come and gone.
  write("first.script",
        "wait 3\ndump\n"
        "tap-on btnleaderboard\nwait 1.2\ntap-on btnlogin\nwait-real 1.5\ntap-on btnclosesocial\nwait 0.5\n"
        "tap-on btnleaderboard\nwait 1.2\nwait-real 1.5\ntap-on btnclosesocial\nwait 0.5\n"
        "tap-on btnopenshopinthemain\nwait 1\ntap-on imgSuperSneakers_buy\nwait 0.5\ndump\n"
        "wait-real 120\n");
  int firstOut = -1;
  first_ = spawn(game(service.base(), "first.script", "first.png"), "first.err", firstOut);
  ASSERT_GT(first_, 0);
  const std::vector<nlohmann::json> first = jsonLines(readDumps(firstOut, 2, 60));
  ASSERT_EQ(first.size(), 2u) << slurp(dir_ / "first.err");
  EXPECT_EQ(first[0]["saving"]["state"], "saved");
  const nlohmann::json bought = wallet(first[1]["store"]);
  EXPECT_EQ(bought["giay"], 1) << "the first copy bought the sneakers";
  EXPECT_LT(bought["coin"], 5000);
  EXPECT_EQ(first[1]["saving"], (nlohmann::json{{"state", "saved"}, {"unsaved", 0}}));

  // The second copy, while the first runs: the shop, then the leaderboard, logged in.
  write("second.script",
        "wait 3\ndump\n"
        "tap-on btnopenshopinthemain\nwait 1\ntap-on imgSuperSneakers_buy\nwait 0.5\ndump\ntap-on btncloseshop\nwait 0.5\n"
        "tap-on btnleaderboard\nwait 1.2\ntap-on btnlogin\nwait-real 1.5\ntap-on btnclosesocial\nwait 0.5\n"
        "tap-on btnleaderboard\nwait 1.2\nwait-real 1.5\ndump\n");
  int secondOut = -1;
  const pid_t secondPid = spawn(game(service.base(), "second.script", "second.png"), "second.err", secondOut);
  ASSERT_GT(secondPid, 0);
  const std::string secondText = readDumps(secondOut, 3, 60);
  int status = 0;
  waitpid(secondPid, &status, 0);
  close(secondOut);
  const std::string told = slurp(dir_ / "second.err");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << told;
  ASSERT_EQ(waitpid(first_, &status, WNOHANG), 0) << "the first copy ended before the second was done";
  const std::vector<nlohmann::json> second = jsonLines(secondText);
  ASSERT_EQ(second.size(), 3u) << told;

  // It shows the player's own save as the first copy saved it, and says that it keeps nothing.
  EXPECT_EQ(wallet(second[0]["store"]), bought) << "the second copy plays on the player's coins, not an empty save";
  EXPECT_EQ(second[0]["saving"]["state"], "in-use");
  EXPECT_NE(told.find("is in use by another running copy of the game; what it holds is shown"), std::string::npos) << told;
  // The purchase it could never save is not made.
  EXPECT_EQ(wallet(second[1]["store"]), bought) << "the second copy sold what it could not save";
  EXPECT_NE(told.find("a purchase could not be saved (another running copy of the game holds the save)"),
            std::string::npos)
      << told;
  // Logged in on the leaderboard, it sends no best of its own.
  EXPECT_NE(told.find("social: logged in"), std::string::npos) << told;
  EXPECT_NE(told.find("the best score is not sent"), std::string::npos) << told;
  // On screen: the warning strip on the second copy, none on the first.
  EXPECT_GT(warningRowsOnTop(dir_ / "second.png"), 0.1) << "the second copy shows its warning";
  EXPECT_EQ(warningRowsOnTop(dir_ / "first.png"), 0) << "the first copy, which saves, warns of nothing";

  // The service heard one best, the first copy's, and it stands.
  size_t logins = 0;
  std::vector<int> posted;
  for (const nlohmann::json& line : jsonLines(slurp(serviceLog))) {
    if (line.value("msg", "") == "login") ++logins;
    if (line.value("msg", "") == "score") posted.push_back(line.value("score", -1));
  }
  EXPECT_EQ(logins, 2u) << "both copies logged in";
  EXPECT_EQ(posted, std::vector<int>{4321}) << slurp(serviceLog);

  // The first copy dies without a word; what it showed as saved is all there, and the save is free.
  kill(first_, SIGKILL);
  waitpid(first_, nullptr, 0);
  first_ = -1;
  close(firstOut);
  auto save = rr::SqliteStore::Open((dir_ / "save").string());
  EXPECT_EQ(save->saving(), rr::KeyValueStore::Saving::Saved);
  nlohmann::json kept;
  for (const char* key : {"coin", "giay", "coinmuving"}) kept[key] = save->GetInt(key);
  EXPECT_EQ(kept, bought);
}

}  // namespace
