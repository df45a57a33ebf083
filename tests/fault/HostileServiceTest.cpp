// The social screens against a loopback service that answers every request in the worst way it can
// (tests/fault/hostile_service.py): a name nested 100 000 deep, a picture claiming 100 000² pixels,
// 5 000 leaderboard rows with a large picture each, a score post redirected to another port, a 500
// whose text is half a megabyte. The game plays on: no crash, the token goes nowhere else, the board
// holds what was asked, pictures come a few at a time and small, the log stays readable.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/http/CurlHttpClient.h"
#include "platform/http/LocalService.h"
#include "platform/social/GraphSocialSdk.h"
#include "platform/social/PictureDecoder.h"
#include "social/SocialFixture.h"

namespace game::test {
namespace {

class HostileService : public SocialFixture {
 protected:
  template <class Done>
  bool RunUntil(Done done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      rr::Engine::RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // What the service saw, asked outside the game.
  nlohmann::json Stats(rr::HttpClient& web, const std::string& base) {
    nlohmann::json stats;
    bool done = false;
    web.Send(rr::HttpRequest::Get(base + "/stats"), [&](rr::HttpResponse r) {
      stats = nlohmann::json::parse(r.body, nullptr, false);
      done = true;
    });
    EXPECT_TRUE(RunUntil([&] { return done; }));
    return stats;
  }
  size_t Rows() {
    size_t rows = 0;
    for (const rr::Ref<rr::GameObject>& r : panel().lisTip) rows += r && r->name() == "scolepanen";
    return rows;
  }
};

TEST_F(HostileService, TheGamePlaysOnAndKeepsWhatItWasAskedFor) {
  rr::test::LocalService service(rr::test::SourceDir() + "/tests/fault/hostile_service.py");
  ASSERT_TRUE(service.running()) << service.error();

  rr::CurlHttpClient web;
  rr::HttpClient::SetCurrent(&web);
  rr::GraphSocialSdk network(service.base(), "Tess");
  rr::SocialSdk::SetCurrent(&network);
  rr::Settings settings;
  settings.connectivityTestUrl = service.base() + "/";
  settings.socialEndpoint = service.base();
  rr::Settings::SetCurrent(settings);
  store().SetInt("coinmuving", 1500);
  const std::string logPath = dataDir() + "/railrush.log";
  ASSERT_TRUE(rr::Log::OpenFile(logPath));
  Build();

  // Log in from the leaderboard: the deep name is no name, and the picture that claims to be huge is
  // refused before any pixel is made.
  ASSERT_TRUE(Press("btnleaderboard"));
  Run(1.1);
  ASSERT_TRUE(Press("btnlogin"));
  ASSERT_TRUE(RunUntil([&] { return rr::Log::CapturedContains("is too large"); }));
  EXPECT_EQ(panel().name->text(), "");
  EXPECT_LT(panel().picture->texture(), 0);

  // Opened again: the best goes out (to a redirect that leads elsewhere) and the board comes back
  // with 5 000 rows, of which the 30 asked for are shown, each with its picture.
  ASSERT_TRUE(Press("btnclosesocial"));
  ASSERT_TRUE(Press("btnleaderboard"));
  Run(1.1);
  ASSERT_TRUE(RunUntil([&] { return Rows() > 0; }));
  EXPECT_EQ(Rows(), fb::kScoreRows);
  ASSERT_TRUE(RunUntil([&] {
    if (panel().lisimageavatar.size() != fb::kScoreRows) return false;
    for (const auto& avatar : panel().lisimageavatar)
      if (!avatar || avatar->texture() < 0) return false;
    return rr::PictureDecoder::decoding() == 0;
  })) << "every row's picture arrives";
  for (const auto& avatar : panel().lisimageavatar) {
    const rr::Texture* t = rr::TextureRegistry::Get(avatar->texture());
    ASSERT_NE(t, nullptr);
    EXPECT_LE(std::max(t->width, t->height), rr::PictureDecoder::kKeptSide);
  }

  // A token-bearing request is never followed to another origin.
  ASSERT_TRUE(RunUntil([&] { return rr::Log::CapturedContains("redirect"); })) << "the post's redirect was refused";
  const nlohmann::json stats = Stats(web, service.base());
  EXPECT_EQ(stats.value("other_port_tokens", -1), 0);
  EXPECT_EQ(stats.value("other_port_requests", -1), 0);
  EXPECT_EQ(stats.value("pictures", 0), static_cast<int>(fb::kScoreRows)) << "only the shown rows' pictures";
  EXPECT_LE(stats.value("most_pictures_at_once", 99), static_cast<int>(fb::kAvatarFetches));

  // A 500 whose text is half a megabyte: an error reply, logged short.
  std::string error;
  bool replied = false;
  network.API("/me/scores", rr::GraphMethod::GET, [&](const rr::GraphResult& g) {
    error = g.error;
    replied = true;
  });
  ASSERT_TRUE(RunUntil([&] { return replied; }));
  EXPECT_FALSE(error.empty());
  rr::Log::Warning("scores: " + error);
  rr::Log::CloseFile();
  std::ifstream log(logPath);
  size_t lines = 0;
  for (std::string line; std::getline(log, line); ++lines) {
    EXPECT_LE(line.size(), rr::Log::kMaxLine + 64) << line.substr(0, 80);
    EXPECT_EQ(line.find("HOSTILE-TOKEN"), std::string::npos) << line.substr(0, 200);
  }
  EXPECT_GT(lines, 0u);

  rr::SocialSdk::SetCurrent(nullptr);
  rr::Engine::Shutdown();
  rr::HttpClient::SetCurrent(nullptr);
}

}  // namespace
}  // namespace game::test
