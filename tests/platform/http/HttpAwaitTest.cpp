// Routines that await a web reply: they go on in the frame that brought it, and one that ends while
// waiting (its object destroyed) cancels the request.
#include <gtest/gtest.h>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/http/HttpAwait.h"
#include "support/EngineFixture.h"

namespace rr::test {
namespace {

class Fetcher : public Component {
 public:
  std::string url;
  int done = 0;
  HttpResponse last;
  Routine Fetch() {
    HttpResponse r = co_await FetchReply(HttpRequest::Get(url));
    last = std::move(r);
    ++done;
  }
};

class AwaitReply : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    HttpClient::SetCurrent(&web);
    HttpClient::Install();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    HttpClient::SetCurrent(nullptr);
  }
  FakeHttpClient web;
};

TEST_F(AwaitReply, TheRoutineGoesOnInTheFrameThatBroughtTheReply) {
  web.Reply("http://svc/a", "[1,2]");
  auto& f = GameObject::Create("fetcher").AddComponent<Fetcher>();
  f.url = "http://svc/a";
  f.StartRoutine(f.Fetch());
  EXPECT_EQ(f.done, 0);
  Engine::RunFrames(1);
  EXPECT_EQ(f.done, 1);
  EXPECT_EQ(f.last.body, "[1,2]");

  // An unknown address is offline: an error reply, not a hang.
  f.url = "http://svc/none";
  f.StartRoutine(f.Fetch());
  Engine::RunFrames(1);
  EXPECT_EQ(f.done, 2);
  EXPECT_FALSE(f.last.received());
}

TEST_F(AwaitReply, ARoutineEndedWhileWaitingCancelsItsRequest) {
  web.Reply("http://svc/a", "late");
  web.Hold(true);
  GameObject& o = GameObject::Create("fetcher");
  auto& f = o.AddComponent<Fetcher>();
  f.url = "http://svc/a";
  f.StartRoutine(f.Fetch());
  Engine::RunFrames(3);
  EXPECT_EQ(web.inFlight(), 1u);
  Engine::Destroy(&o);
  Engine::RunFrames(1);
  EXPECT_EQ(web.cancelled(), 1u);
  web.Release();
  Engine::RunFrames(2);  // the reply would now be delivered to a dead routine
  EXPECT_EQ(web.requests().size(), 1u);
  EXPECT_EQ(web.inFlight(), 0u);
}

TEST(OfflineClient, WithNoClientSetEveryRequestIsAnsweredOffline) {
  Engine::Shutdown();
  HttpClient::SetCurrent(nullptr);
  HttpClient::Install();
  std::string error;
  HttpClient::Current().Get("https://example.org/", [&](HttpResponse&& r) { error = r.error; });
  EXPECT_TRUE(error.empty());
  Engine::RunFrames(1);
  EXPECT_EQ(error, "offline");
  Engine::Shutdown();
}

}  // namespace
}  // namespace rr::test
