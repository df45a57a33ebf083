// The real client against a local service: replies come at a frame's start, never inside Send;
// caps, refusals, slow and missing services end in error replies without holding a frame.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/LocalService.h"
#include "support/EngineFixture.h"

namespace rr::test {
namespace {

// The service process is shared by the whole suite, while the client and longestFrame are new for
// each test, since gtest builds a fresh fixture object every time. Whatever the service remembers
// therefore carries over between tests, so a test that reads a counter from it must compare with
// an earlier reading, not with zero.
class CurlClient : public EngineFixture {
 protected:
  static void SetUpTestSuite() {
    service = new LocalService(SourceDir() + "/tests/platform/http/web_test_service.py");
  }
  static void TearDownTestSuite() {
    delete service;
    service = nullptr;
  }
  void SetUp() override {
    EngineFixture::SetUp();
    // The constructor reports a failed start through running() and error(), not by throwing. A
    // fatal failure here makes gtest skip the test body, though TearDown still runs.
    ASSERT_TRUE(service->running()) << service->error();
    HttpClient::SetCurrent(&client);
    HttpClient::Install();
  }
  void TearDown() override {
    // SetUp handed out the address of a member of this fixture, which is destroyed soon after
    // TearDown, so the pointer is withdrawn first.
    HttpClient::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }

  // Runs frames until the reply comes (at most `seconds` of wall time); records the longest frame.
  std::optional<HttpResponse> fetch(HttpRequest request, double seconds = 10) {
    std::optional<HttpResponse> got;
    client.Send(std::move(request), [&](HttpResponse&& r) { got = std::move(r); });
    // This holds for refused addresses too: even an error known at once has to wait for a frame.
    EXPECT_FALSE(got) << "a reply must wait for a frame";
    runUntil([&] { return got.has_value(); }, seconds);
    // Empty means that no reply came in time, so callers assert on the result before reading
    // through it.
    return got;
  }
  // The condition is tested before the first frame, so one that already holds runs none, and one
  // that never holds just runs frames for the whole time. The limit is looked at between frames
  // only: a frame that blocks overruns it, and longestFrame shows by how much.
  template <class Done>
  void runUntil(Done done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      const auto t0 = std::chrono::steady_clock::now();
      Engine::RunFrames(1);
      longestFrame = std::max(longestFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      // The pause lets the service process work instead of spinning through frames. It lies
      // outside the timed span, so it doesn't count towards longestFrame.
      usleep(2000);
    }
  }
  std::string url(const std::string& path) const { return service->base() + path; }

  static LocalService* service;
  CurlHttpClient client;
  // In seconds, the maximum over every runUntil call since it was last set to 0.
  double longestFrame = 0;
};
LocalService* CurlClient::service = nullptr;

TEST_F(CurlClient, GetAndPostReachTheServiceAndComeBackAtAFrameStart) {
  auto text = fetch(HttpRequest::Get(url("/text")));
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->ok()) << text->error;
  EXPECT_EQ(text->body, "hello rail rush");

  // A 404 is still an answer: received() is true and the body is kept, while ok() is false. Only a
  // request that got no answer has received() false.
  auto missing = fetch(HttpRequest::Get(url("/missing")));
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->received());
  EXPECT_FALSE(missing->ok());
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->body, "no such page");

  // Form fields are percent-encoded, so values with & and = arrive whole.
  auto echo = fetch(HttpRequest::Post(url("/echo"), {{"score", "1200"}, {"name", "a&b=c d/é"}}));
  ASSERT_TRUE(echo);
  EXPECT_TRUE(echo->ok()) << echo->error;
  // The first line is the content type, the second the form as sent. Fields keep their order, a
  // space becomes %20 rather than +, and é becomes its two UTF-8 bytes, %C3%A9.
  EXPECT_EQ(echo->body, "application/x-www-form-urlencoded\nscore=1200&name=a%26b%3Dc%20d%2F%C3%A9");
}

TEST_F(CurlClient, BodiesOverTheirCapAreErrorsWhetherDeclaredOrStreamed) {
  const size_t text = HttpClient::kTextBodyCap;
  struct Case {
    std::string path;
    HttpRequest::Kind kind;
    bool ok;
  };
  // The cap is inclusive: a text of exactly the cap passes and one byte more fails. A chunked
  // reply declares no length in advance, so there the excess can only be noticed while the body
  // arrives.
  const Case cases[] = {
      {"/big?n=" + std::to_string(text), HttpRequest::Kind::Text, true},
      {"/big?n=" + std::to_string(text + 1), HttpRequest::Kind::Text, false},
      {"/big?chunked=1&n=" + std::to_string(text + 1), HttpRequest::Kind::Text, false},
      // A picture may be larger than a text, up to its own cap.
      {"/big?chunked=1&n=" + std::to_string(text + 1), HttpRequest::Kind::Image, true},
      {"/big?n=" + std::to_string(HttpClient::kImageBodyCap + 1), HttpRequest::Kind::Image, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = fetch(HttpRequest::Get(url(c.path), c.kind));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ok(), c.ok) << r->error;
    if (!c.ok) {
      // An oversized reply must not hand over the part that had already come in.
      EXPECT_TRUE(r->body.empty());
      EXPECT_NE(r->error.find("larger than"), std::string::npos) << r->error;
    }
  }
}

TEST_F(CurlClient, WhatIsNotAWebAddressIsRefusedEvenThroughARedirect) {
  for (const std::string& bad : {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x"), std::string("")}) {
    SCOPED_TRACE(bad);
    auto r = fetch(HttpRequest::Get(bad));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->received());
    EXPECT_FALSE(r->error.empty());
  }
  // This plain redirect has to work first; it shows that redirects are followed at all, so the
  // refusal below comes from the file target.
  auto followed = fetch(HttpRequest::Get(url("/redirect?to=/text")));
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->body, "hello rail rush");
  auto toFile = fetch(HttpRequest::Get(url("/redirect?to=file:///etc/passwd")));
  ASSERT_TRUE(toFile);
  EXPECT_FALSE(toFile->received());
  EXPECT_EQ(toFile->body.find("root"), std::string::npos);
}

// A form with a token goes to its own service only: a redirect elsewhere is refused before anything
// is sent there, while one within the service is followed with the form.
TEST_F(CurlClient, ATokenFollowsRedirectsOnlyWithinItsOrigin) {
  auto tokensSeen = [&] {
    auto r = fetch(HttpRequest::Get(url("/tokens-seen")));
    return r ? std::stoi(r->body) : -1;
  };
  const int before = tokensSeen();
  const std::string otherOrigin = "http://localhost:" + std::to_string(service->port()) + "/echo";
  struct Case {
    std::string path;
    bool followed;
  };
  // Codes 307 and 308 repeat the POST with its body, so the form must arrive at /echo again. The
  // last case takes two hops, the first within the origin and the second out of it, so checking
  // only the first target would not be enough. Its inner address is encoded twice because each hop
  // decodes one layer.
  const Case cases[] = {
      {"/redirect?code=307&to=/echo", true},
      {"/redirect?code=308&to=" + HttpClient::UrlEncode(url("/echo")), true},
      {"/redirect?code=307&to=" + HttpClient::UrlEncode(otherOrigin), false},
      {"/redirect?code=302&to=" + HttpClient::UrlEncode(otherOrigin), false},
      {"/redirect?code=307&to=" + HttpClient::UrlEncode("/redirect?code=307&to=" + HttpClient::UrlEncode(otherOrigin)), false},
  };
  int followed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = fetch(HttpRequest::Post(url(c.path), {{"access_token", "SEKRET"}}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ok(), c.followed) << r->error;
    if (c.followed) {
      EXPECT_NE(r->body.find("access_token=SEKRET"), std::string::npos) << r->body;
      ++followed;
    } else {
      EXPECT_NE(r->error.find("another site"), std::string::npos) << r->error;
    }
  }
  // Two of the five cases are followed, so the count must rise by exactly 2; a refused form that
  // was forwarded anyway would raise it further.
  EXPECT_EQ(tokensSeen(), before + followed) << "the token reached only its own service";
}

TEST(HttpRedirects, OriginsAndWhichRedirectsMayBeFollowed) {
  struct OriginCase {
    const char* url;
    const char* origin;
  };
  const OriginCase origins[] = {
      {"http://a.test/x", "http://a.test:80"},     {"HTTPS://A.Test/x?y", "https://a.test:443"},
      {"http://a.test:8080", "http://a.test:8080"}, {"http://u:p@a.test:81/", "http://a.test:81"},
      {"http://[::1]:9/x", "http://[::1]:9"},       {"http://[::1]/x", "http://[::1]:80"},
      {"ftp://a.test/", ""},                        {"http:///x", ""},
  };
  for (const OriginCase& c : origins) EXPECT_EQ(HttpClient::Origin(c.url), c.origin) << c.url;

  struct Case {
    HttpRequest from;
    const char* to;
    bool ok;
  };
  // A GET may move to another site but not from https to http, nor to a scheme that isn't web. A
  // POST, even with no fields, must stay within its origin, where a written :443 equals the https
  // default but :8443 does not.
  const Case cases[] = {
      {HttpRequest::Get("https://a.test/p"), "https://b.test/q", true},
      {HttpRequest::Get("https://a.test/p"), "http://a.test/q", false},  // a downgrade, even within the site
      {HttpRequest::Get("http://a.test/p"), "https://a.test/q", true},
      {HttpRequest::Get("http://a.test/p"), "file:///etc/passwd", false},
      {HttpRequest::Post("https://a.test/p", {}), "https://a.test:443/q", true},
      {HttpRequest::Post("https://a.test/p", {}), "https://a.test:8443/q", false},
      {HttpRequest::Post("https://a.test/p", {}), "https://evil.test/q", false},
      {HttpRequest::Post("https://a.test/p", {}), "http://a.test/q", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(HttpClient::MayRedirect(c.from, c.to, why), c.ok) << c.from.url << " -> " << c.to;
    // The reason is filled exactly when the redirect is refused.
    EXPECT_EQ(why.empty(), c.ok) << why;
  }
}

TEST_F(CurlClient, NobodyListeningIsAnOfflineReplyAndASlowServiceNeverHoldsAFrame) {
  auto offline = fetch(HttpRequest::Get("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/x"));
  ASSERT_TRUE(offline);
  EXPECT_FALSE(offline->received());
  EXPECT_NE(offline->error.find("offline"), std::string::npos) << offline->error;

  // Frames run for the offline request should not count in the measurement below.
  longestFrame = 0;
  auto slow = fetch(HttpRequest::Get(url("/slow?s=1.0")));
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->body, "late");
  // The service takes a full second to answer, ten times this limit, so a frame that waited for it
  // would stand out clearly.
  EXPECT_LT(longestFrame, 0.1) << "a frame waited on the network";
}

TEST_F(CurlClient, ACancelledRequestIsNeverAnswered) {
  int replies = 0;
  const HttpRequestId slow = client.Get(url("/slow?s=0.5"), [&](HttpResponse&&) { ++replies; });
  bool other = false;
  client.Get(url("/text"), [&](HttpResponse&&) { other = true; });
  // No frame has run since the request was sent, so it is still waiting when it is cancelled.
  client.Cancel(slow);
  // The first wait ends with the other reply, which shows that cancelling one request leaves its
  // neighbour alone. The second always lasts its full 0.8 s, longer than the service's 0.5 s
  // delay, so a late answer would have had time to arrive and be counted.
  runUntil([&] { return other; }, 5);
  runUntil([] { return false; }, 0.8);
  EXPECT_TRUE(other);
  EXPECT_EQ(replies, 0);
  EXPECT_EQ(client.inFlight(), 0u);
}

}  // namespace
}  // namespace rr::test
