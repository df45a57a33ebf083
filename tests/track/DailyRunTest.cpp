// Today's run as players meet it in the program: tapped on the menu, the scene is built again and
// every player gets the same track that day, whatever their launch's seed; another day gives
// another track; the day's best is kept for that day; a recorded daily run replays the same.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/SqliteStore.h"
#include "track/DailyRun.h"

namespace {

class DailyRunInTheProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("railrush-daily-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs the program headless with `args`; its dumps.
  std::vector<nlohmann::json> run(const std::string& args, int& code) const {
    const std::string cmd = std::string(RR_RAILRUSH_EXE) + " --headless " + args + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0;) out.append(buf.data(), n);
    const int status = pclose(pipe.release());
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("{")) dumps.push_back(nlohmann::json::parse(line));
    return dumps;
  }
  // The obstacles on the menu's track and three seconds into the run, on a fresh save.
  std::string track(int seed, int day, bool daily) {
    std::ofstream(path("play.txt")) << "wait 32\n" << (daily ? "tap-on btndaily\nwait 20\n" : "")
                                    << "dump\npress btnplay\nwait 3\ndump\nwait 12\n";
    std::filesystem::remove_all(path("save"));
    int code = 0;
    const std::vector<nlohmann::json> dumps = run("--seed " + std::to_string(seed) + " --day " + std::to_string(day) +
                                                      " --script " + path("play.txt") + " --data-dir " + path("save"),
                                                  code);
    EXPECT_EQ(code, 0);
    if (dumps.size() != 2) return "no dumps";
    EXPECT_EQ(dumps[0]["track"]["daily"], daily);
    EXPECT_EQ(dumps[1]["track"]["daily"], daily) << "the run is today's";
    return dumps[0]["track"]["shown"].dump() + dumps[1]["track"]["shown"].dump();
  }

  std::filesystem::path dir_;
};

TEST_F(DailyRunInTheProgram, EveryPlayerGetsTheDaysTrackAndAnotherDayAnother) {
  const std::string today = track(1, 20000, true);
  EXPECT_EQ(track(2, 20000, true), today) << "another player's launch, the same day";
  EXPECT_EQ(track(77, 20000, true), today);
  EXPECT_NE(track(1, 20001, true), today) << "the next day";
  EXPECT_NE(track(1, 20000, false), track(2, 20000, false)) << "outside the daily run the launch's seed lays the track";
}

TEST_F(DailyRunInTheProgram, TheDaysBestIsKeptForItsDayAndARecordReplaysIt) {
  // Into the first train; the offer runs out and the score counts for the day.
  std::ofstream(path("play.txt")) << "wait 32\ntap-on btndaily\nwait 20\npress btnplay\nwait 12\n";
  const auto launch = [&](int day, const std::string& more) {
    int code = 0;
    run("--seed 4 --day " + std::to_string(day) + " --script " + path("play.txt") + " --data-dir " + path("save") +
            more,
        code);
    EXPECT_EQ(code, 0);
  };
  launch(20000, " --record " + path("daily.rec") + " --state-out " + path("live.json"));
  auto save = rr::SqliteStore::Open(path("save"));
  const int best = save->GetInt(game::DailyRun::BestKey(20000));
  EXPECT_GT(best, 0);
  EXPECT_EQ(best, save->GetInt("coinmuving"));
  // A better score kept for the day stands against a lower one; the next day keeps its own.
  save->SetInt(game::DailyRun::BestKey(20000), best + 1000);
  save->Flush();
  save.reset();
  launch(20000, "");
  launch(20001, "");
  save = rr::SqliteStore::Open(path("save"));
  EXPECT_EQ(save->GetInt(game::DailyRun::BestKey(20000)), best + 1000);
  EXPECT_GT(save->GetInt(game::DailyRun::BestKey(20001)), 0);
  save.reset();

  int code = 0;
  run("--replay " + path("daily.rec") + " --state-out " + path("replay.json"), code);
  EXPECT_EQ(code, 0);
  const auto read = [&](const std::string& name) {
    std::ifstream in(path(name));
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read("replay.json"), read("live.json"));
  run("--verify " + path("daily.rec"), code);
  EXPECT_EQ(code, 0) << "a daily run's score is proven like any other";
}

}  // namespace
