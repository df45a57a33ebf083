// The whole social flow against the local Graph-style service on a free loopback port: the player
// logs in from the leaderboard, posts the best score and sees it ranked among the seeded players.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/http/CurlHttpClient.h"
#include "platform/http/LocalService.h"
#include "platform/social/GraphSocialSdk.h"
#include "social/SocialFixture.h"

namespace game::test {
namespace {

class SocialServiceScenario : public SocialFixture {
 protected:
  // Runs frames until `done` holds, for at most ten seconds of real time (the service answers in
  // milliseconds).
  template <class Done>
  bool RunUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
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

}  // namespace
}  // namespace game::test
