// The whole social flow against the local Graph-style service on a free loopback port: the player
// logs in from the leaderboard, posts the best score and sees it ranked among the seeded players;
// with a service that proves scores, the best goes with the record of its run, which the service
// replays with the game's own program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/http/CurlHttpClient.h"
#include "platform/http/LocalService.h"
#include "platform/social/GraphSocialSdk.h"
#include "platform/store/SqliteStore.h"
#include "replay/RunArchive.h"
#include "social/SocialFixture.h"

namespace game::test {
namespace {

class SocialServiceScenario : public SocialFixture {
 protected:
  // Runs frames until `done` holds, for at most ten seconds of real time (the service answers in
  // milliseconds).
  template <class Done>
  bool RunUntil(Done done, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      rr::Engine::RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const rr::Ref<rr::GameObject>& r : panel().lisTip) {
      if (!r || r->name() != "scolepanen") continue;
      auto text = [&](const char* child) { return r->FindChild(child)->GetComponent<rr::ui::Text>()->text(); };
      rows.push_back(text("stt") + " " + text("name") + " " + text("coin"));
    }
    return rows;
  }
};

TEST_F(SocialServiceScenario, LogInPostTheBestAndSeeItRanked) {
  const std::string db = dataDir() + "/social.sqlite3";
  rr::test::LocalService local(rr::test::SourceDir() + "/tools/social/social_service.py",
                               {"--port", "0", "--db", db, "--seed", "Ann Smith=2000", "--seed", "Bob=1000",
                                "--log-level", "warning", "--with-parent"});
  ASSERT_TRUE(local.running()) << local.error();
  const std::string address = local.base();

  rr::CurlHttpClient web;
  rr::HttpClient::SetCurrent(&web);
  rr::GraphSocialSdk network(address, "Tess Runner");
  rr::SocialSdk::SetCurrent(&network);
  rr::Settings settings;
  settings.connectivityTestUrl = address + "/";
  settings.socialEndpoint = address;
  rr::Settings::SetCurrent(settings);
  store().SetInt("coinmuving", 1500);
  Build();

  // Logged out, the board shows the prompt.
  ASSERT_TRUE(Press("btnleaderboard"));
  Run(1.1);
  EXPECT_TRUE(Shown("imglog"));

  ASSERT_TRUE(Press("btnlogin"));
  ASSERT_TRUE(RunUntil([&] { return panel().name->text() == "Tess Runner"; })) << "name: " << panel().name->text();
  ASSERT_TRUE(RunUntil([&] { return panel().picture->texture() >= 0; }));
  EXPECT_FALSE(Shown("imglog"));

  // Opened again while logged in: the best score goes up and the board is rebuilt.
  ASSERT_TRUE(Press("btnclosesocial"));
  ASSERT_TRUE(Press("btnleaderboard"));
  Run(1.1);
  ASSERT_TRUE(RunUntil([&] { return rr::Log::CapturedContains("cái j {\"success\": true}"); }));
  // The board was asked for without waiting for the post; ask once more to see it counted.
  ASSERT_TRUE(RunUntil([&] { return !panel().lisTip.empty(); }));
  panel().Getcoinallfrend();
  ASSERT_TRUE(RunUntil([&] { return Rows().size() == 3; }));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Ann Smith 2000", "2 Tess Runner 1500", "3 Bob 1000"}));
  EXPECT_EQ(panel().countlis, 2);
  EXPECT_EQ(panel().lisTip[2]->GetComponent<rr::ui::Image>()->color(), rr::Vec4(0.3f, 1.f, 0.f, 1.f));
  ASSERT_TRUE(RunUntil([&] {
    for (const auto& avatar : panel().lisimageavatar)
      if (!avatar || avatar->texture() < 0) return false;
    return true;
  })) << "every row's avatar arrives";
  for (const std::string& line : rr::Log::Captured()) EXPECT_EQ(line.find("access_token"), std::string::npos) << line;

  // The service refuses what it cannot take, with its reason.
  struct Refused {
    std::string path;
    rr::GraphForm form;
    const char* error;
  } refused[] = {
      {"/me/scores", {{"score", "12abc"}}, "score must be a whole number"},
      {"/me/scores", {{"score", "99999999999"}}, "score must be a whole number"},
      {"/me/scores", {{"score", "-5"}}, "score must be a whole number"},
      {"/me/scores", {{"score", "2147483648"}}, "score must be between 0 and 2147483647"},
      {"/me/picture?g&width=5000&height=128", {}, "width must be between 1 and 256"},
      {"/nobody/picture", {}, "no such user"},
      {"/me/friends", {}, "unknown path /me/friends"},
  };
  for (const Refused& r : refused) {
    std::string error;
    bool replied = false;
    network.API(r.path, r.form.empty() ? rr::GraphMethod::GET : rr::GraphMethod::POST,
                [&](const rr::GraphResult& g) {
                  error = g.error;
                  replied = true;
                },
                r.form);
    ASSERT_TRUE(RunUntil([&] { return replied; })) << r.path;
    EXPECT_EQ(error, r.error) << r.path;
  }

  // The reward, now that the player is logged in.
  OpenFreeCoins();
  ASSERT_TRUE(Press("showbtn"));
  ASSERT_TRUE(RunUntil([&] { return Coins() == 300; }));
  EXPECT_EQ(store().GetInt("alowgetcoin"), 1);

  rr::SocialSdk::SetCurrent(nullptr);
  rr::Engine::Shutdown();
  rr::HttpClient::SetCurrent(nullptr);
}

// A run the program played headless, as its save kept it.
struct KeptRun {
  int best = 0;
  std::string record;
};

KeptRun PlayARun(const std::string& dir) {
  const std::string script = dir + "/crash.txt";
  std::ofstream(script) << "wait 32\npress btnplay\nwait 10\n";
  const std::string cmd = std::string(RR_RAILRUSH_EXE) + " --headless --seed 3 --script " + script +
                          " --data-dir " + dir + "/played >/dev/null 2>&1";
  KeptRun kept;
  if (std::system(cmd.c_str()) != 0) return kept;
  auto save = rr::SqliteStore::Open(dir + "/played");
  kept.best = save->GetInt("coinmuving");
  if (save->GetInt(RunArchive::kBestScoreKey) == kept.best) kept.record = save->GetString(RunArchive::kBestKey);
  return kept;
}

TEST_F(SocialServiceScenario, OnlyABestTheRecordOfItsRunProvesReachesTheBoard) {
  const KeptRun run = PlayARun(dataDir());
  ASSERT_GT(run.best, 0);
  ASSERT_FALSE(run.record.empty()) << "the save keeps the record of its best run";
  const std::string db = dataDir() + "/social.sqlite3";
  rr::test::LocalService local(rr::test::SourceDir() + "/tools/social/social_service.py",
                               {"--port", "0", "--db", db, "--seed", "Ann Smith=2000", "--verifier", RR_RAILRUSH_EXE,
                                "--verify-jobs", "1", "--log-level", "warning", "--with-parent"});
  ASSERT_TRUE(local.running()) << local.error();
  rr::CurlHttpClient web;
  rr::HttpClient::SetCurrent(&web);
  rr::GraphSocialSdk network(local.base(), "Tess Runner");
  rr::SocialSdk::SetCurrent(&network);
  rr::Settings settings;
  settings.connectivityTestUrl = local.base() + "/";
  settings.socialEndpoint = local.base();
  rr::Settings::SetCurrent(settings);
  const auto keep = [&](int best, int recordScore, const std::string& record) {
    store().SetInt("coinmuving", best);
    store().SetInt(RunArchive::kBestScoreKey, recordScore);
    store().SetString(RunArchive::kBestKey, record);
    store().Flush();
  };
  keep(run.best, run.best, run.record);
  Build();

  // Logged in and back on the board: the best goes up with its record, and the service takes it.
  ASSERT_TRUE(Press("btnleaderboard"));
  Run(1.1);
  ASSERT_TRUE(Press("btnlogin"));
  ASSERT_TRUE(RunUntil([&] { return panel().name->text() == "Tess Runner"; }));
  ASSERT_TRUE(Press("btnclosesocial"));
  ASSERT_TRUE(Press("btnleaderboard"));
  Run(1.1);
  ASSERT_TRUE(RunUntil([&] { return rr::Log::CapturedContains("cái j {\"success\": true}"); }, 60));
  const auto board = [&] {
    bool replied = false;
    std::string body;
    network.API("/app/scores?fields=score,user.limit(5)", rr::GraphMethod::GET, [&](const rr::GraphResult& g) {
      body = g.rawResult;
      replied = true;
    });
    EXPECT_TRUE(RunUntil([&] { return replied; }));
    return body;
  };
  const std::string proven = board();
  EXPECT_NE(proven.find("\"score\": " + std::to_string(run.best)), std::string::npos) << proven;

  // A better best the record does not prove is turned down, with the service's reason.
  std::string damaged = run.record;
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  const int better = run.best + 1;
  struct Forged {
    const char* what;
    int recordScore;
    std::string record;
    std::string reason;
  } forged[] = {
      {"a best the save holds no record of", run.best, run.record, "a new best needs the record of its run"},
      {"a record kept for a score its run did not reach", better, run.record,
       "the record replays to " + std::to_string(run.best) + ", not " + std::to_string(better)},
      {"a damaged record", better, damaged, "checksum does not match"},
  };
  for (const Forged& f : forged) {
    SCOPED_TRACE(f.what);
    keep(better, f.recordScore, f.record);
    rr::Log::StartCapture();
    panel().Setscore(better);
    EXPECT_TRUE(RunUntil([&] { return rr::Log::CapturedContains("cái j "); }, 60));
    std::string log;
    for (const std::string& line : rr::Log::Captured()) log += line + "\n";
    EXPECT_NE(log.find(f.reason), std::string::npos) << log;
  }
  EXPECT_EQ(board(), proven) << "the board still shows the proven best";

  rr::SocialSdk::SetCurrent(nullptr);
  rr::Engine::Shutdown();
  rr::HttpClient::SetCurrent(nullptr);
}

}  // namespace
}  // namespace game::test
