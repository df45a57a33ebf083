// The best run's ghost as a player meets it in the program: absent on a first run, racing beside
// the next one by the trace of the best, its gap on the HUD, kept only for a better run, switched
// off in the settings by taps, and left out (never a crash) when the save's trace is damaged.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/replay/Base64Url.h"
#include "platform/store/SqliteStore.h"
#include "replay/Ghost.h"
#include "replay/GhostTrace.h"

namespace {

using game::Ghost;
using game::GhostTrace;

class GhostInTheProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("railrush-ghost-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Plays `script` headless on the save in "save"; the dumps it printed, and the log.
  std::vector<nlohmann::json> play(const std::string& script, int& code) {
    std::ofstream(path("play.txt")) << script;
    const std::string cmd = std::string(RR_RAILRUSH_EXE) + " --headless --seed 3 --script " + path("play.txt") +
                            " --data-dir " + path("save") + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0;) out.append(buf.data(), n);
    const int status = pclose(pipe.release());
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
    return dumps;
  }
  std::string log() const {
    std::ifstream in(path("save") + "/railrush.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::unique_ptr<rr::SqliteStore> save() const { return rr::SqliteStore::Open(path("save")); }
  GhostTrace keptTrace() const {
    GhostTrace t;
    std::string bytes, why;
    auto s = save();
    EXPECT_TRUE(rr::Base64Url::Decode(s->GetString(Ghost::kTraceKey), bytes));
    EXPECT_TRUE(GhostTrace::Decode(bytes, t, why)) << why;
    return t;
  }

  std::filesystem::path dir_;
};

// One run into the first train, the offer left to run out; a dump every half second of it.
std::string oneRun(const char* beforeTheRun = "") {
  std::string s = std::string("wait 32\n") + beforeTheRun + "press btnplay\n";
  for (int i = 0; i < 16; ++i) s += "wait 0.5\ndump\n";
  return s + "wait 6\n";
}

std::vector<const nlohmann::json*> inPlay(const std::vector<nlohmann::json>& dumps) {
  std::vector<const nlohmann::json*> out;
  for (const nlohmann::json& d : dumps)
    if (d["runner"]["isplay"]) out.push_back(&d);
  return out;
}

// A best run that went straight up the right lane at 10 m/s for a second and a half and ended
// there (the run it races lasts about three and a half).
GhostTrace straightRun() {
  GhostTrace t;
  for (int i = 0; i <= 15; ++i) t.Add(2.5f, 0.8f, i * 1.0f);
  return t;
}

TEST_F(GhostInTheProgram, TheBestRunRacesBesideTheRunnerWithItsGapOnTheHud) {
  const std::string bestText = rr::Base64Url::Encode(straightRun().Encode());
  {
    auto s = rr::SqliteStore::Open(path("save"));
    s->SetString(Ghost::kTraceKey, bestText);
    s->SetInt(Ghost::kScoreKey, 1000000);
    s->Flush();
  }
  int code = 0;
  const std::vector<nlohmann::json> dumps = play(oneRun(), code);
  ASSERT_EQ(code, 0);
  std::vector<float> steps;
  float lastZ = 0;
  for (const nlohmann::json* d : inPlay(dumps)) {
    const nlohmann::json& g = (*d)["ghost"];
    ASSERT_TRUE(g["racing"]);
    // In its own lane, on the ground, its lead over the runner on the HUD in whole metres.
    const float x = g["position"][0], y = g["position"][1], z = g["position"][2];
    EXPECT_NEAR(x, 2.5f, 0.01f);
    EXPECT_NEAR(y, -0.2f, 0.01f);
    EXPECT_NEAR(g["gap"].get<float>(), z - (*d)["runner"]["position"][2].get<float>(), 0.05f);
    char shown[24];
    std::snprintf(shown, sizeof shown, "%+ld m", std::lround(g["gap"].get<float>()));
    EXPECT_EQ(g["shown"], shown);
    if (d != inPlay(dumps).front()) steps.push_back(z - lastZ);
    lastZ = z;
  }
  // Half a second apart: the same stride while the best run lasted, then it stands where it ended.
  ASSERT_GE(steps.size(), 5u);
  size_t moving = 0;
  while (moving < steps.size() && steps[moving] > 0.5f) ++moving;
  ASSERT_GE(moving, 2u);
  EXPECT_LE(moving, 3u) << "a second and a half of running";
  for (size_t i = 1; i + 1 < moving; ++i) EXPECT_NEAR(steps[i], steps[0], 0.1f) << i;
  for (size_t i = moving + 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i], 0, 0.01f) << i;

  // A run below the best keeps it; one above replaces it with its own trace.
  EXPECT_EQ(save()->GetString(Ghost::kTraceKey), bestText);
  {
    auto s = save();
    s->SetInt(Ghost::kScoreKey, 1);
    s->Flush();
  }
  play(oneRun(), code);
  ASSERT_EQ(code, 0);
  {
    auto s = save();
    EXPECT_EQ(s->GetInt(Ghost::kScoreKey), s->GetInt("coinmuving"));
  }
  const GhostTrace kept = keptTrace();
  EXPECT_GT(kept.size(), 10u);
  EXPECT_NEAR(kept.At(0).x, 0, 0.01f) << "the runner starts in the middle lane";
}

TEST_F(GhostInTheProgram, TheSettingsSwitchItOff) {
  int code = 0;
  // A first run has no best to race; it leaves one.
  const std::vector<nlohmann::json> first = play(oneRun(), code);
  ASSERT_EQ(code, 0);
  ASSERT_FALSE(inPlay(first).empty());
  for (const nlohmann::json* d : inPlay(first)) EXPECT_FALSE((*d)["ghost"]["racing"]);
  ASSERT_GT(keptTrace().size(), 10u);
  // By taps on the settings' buttons where they are drawn.
  const std::vector<nlohmann::json> off = play(
      oneRun("tap-on btnsetinginthemain\nwait 0.5\ntap-on btnghost\nwait 0.2\ntap-on btnclosesetting\nwait 0.5\n"),
      code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(save()->GetInt(Ghost::kSettingKey, 1), 0);
  ASSERT_FALSE(inPlay(off).empty());
  for (const nlohmann::json* d : inPlay(off)) EXPECT_FALSE((*d)["ghost"]["racing"]);
}

TEST_F(GhostInTheProgram, ADamagedTraceIsLeftOutAndTheRunGoesOn) {
  for (const std::string& damaged :
       {std::string("!!not base64"), rr::Base64Url::Encode(std::string("RGH1\x05\0\0\0short", 13))}) {
    std::filesystem::remove_all(path("save"));
    {
      auto s = rr::SqliteStore::Open(path("save"));
      s->SetString(Ghost::kTraceKey, damaged);
      s->SetInt(Ghost::kScoreKey, 1);
      s->Flush();
    }
    int code = 0;
    const std::vector<nlohmann::json> dumps = play(oneRun(), code);
    ASSERT_EQ(code, 0);
    for (const nlohmann::json* d : inPlay(dumps)) EXPECT_FALSE((*d)["ghost"]["racing"]);
    EXPECT_NE(log().find("the best run's ghost is not readable"), std::string::npos);
    EXPECT_GT(keptTrace().size(), 10u) << "the first run's better score brings a readable ghost";
  }
}

}  // namespace

TEST(GhostTrace, KeepsWhereTheRunnerWasAndRefusesWhatIsNotATrace) {
  GhostTrace t;
  t.Reserve();
  // Across a lane change and a jump, running 1.5 m a step; a push-back's step back does not count.
  const float xs[] = {0, 0, 1.25f, 2.5f, 2.5f, 2.5f};
  const float ys[] = {-0.2f, -0.2f, -0.2f, 1.0f, 0.4f, -0.2f};
  const float ds[] = {0, 1.5f, 3, 4.5f, 2, 7.5f};
  for (int i = 0; i < 6; ++i) t.Add(xs[i], ys[i], ds[i]);
  GhostTrace back;
  std::string why;
  ASSERT_TRUE(GhostTrace::Decode(t.Encode(), back, why)) << why;
  struct At {
    double seconds;
    float x, y, distance;
  } cases[] = {{0, 0, -0.2f, 0},     {0.15, 0.625f, -0.2f, 2.25f}, {0.3, 2.5f, 1.0f, 4.5f},
               {0.4, 2.5f, 0.4f, 4.5f}, {0.5, 2.5f, -0.2f, 7.5f},   {9, 2.5f, -0.2f, 7.5f}};
  for (const At& c : cases) {
    for (const GhostTrace* g : {&t, &back}) {
      const GhostTrace::Place p = g->At(c.seconds);
      EXPECT_NEAR(p.x, c.x, 0.01f) << c.seconds;
      EXPECT_NEAR(p.y, c.y, 0.01f) << c.seconds;
      EXPECT_NEAR(p.distance, c.distance, 0.002f) << c.seconds;
    }
  }
  const std::string bytes = t.Encode();
  for (const std::string& bad : {std::string(), std::string("RGH2") + bytes.substr(4), bytes.substr(0, bytes.size() - 1),
                                 bytes + "x"}) {
    GhostTrace out = back;
    EXPECT_FALSE(GhostTrace::Decode(bad, out, why));
    EXPECT_EQ(out.size(), back.size()) << "a refused trace leaves the ghost as it was";
  }
}
