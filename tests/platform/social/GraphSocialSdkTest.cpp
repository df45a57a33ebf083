// The desktop social client over a scripted web: the token stays out of addresses and the log, and
// every failed or malformed reply becomes an error reply.
#include "platform/social/GraphSocialSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <stb/stb_image_write.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/social/DeviceSecret.h"
#include "platform/social/PictureDecoder.h"
#include "platform/store/SqliteStore.h"
#include "support/EngineFixture.h"

namespace rr {
namespace {

// Runs the social client against a fake HTTP client and checks both ends: the requests it recorded
// and the results the callbacks got. A typical test scripts a reply for an address, makes the
// call, runs a frame and then looks, since replies are delivered by frames. LogIn comes first
// wherever a token is needed. The current HTTP client and store are process-wide pointers to
// objects the tests own, so they are cleared before those objects go. The last test tries the
// picture decoder alone, without client or engine.
constexpr const char* kEndpoint = "http://social.test";

// Encodes a flat RGB picture in memory. The writer hands over the encoded bytes through a C
// callback, so the lambda captures nothing and gets the string as its context pointer. The last
// argument is the row length in bytes, w * 3, with no padding.
std::string Png(int w, int h) {
  std::string out;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3, 90);
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                         &out, w, h, 3, pixels.data(), w * 3);
  return out;
}

class GraphSocialSdkTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Log::SetEchoToStderr(false);
    // The captured lines are later searched for secrets, so capturing begins before a client
    // exists.
    Log::StartCapture();
    HttpClient::SetCurrent(&http);
    HttpClient::Install();
  }
  void TearDown() override {
    HttpClient::SetCurrent(nullptr);
    Log::SetEchoToStderr(true);
    EngineFixture::TearDown();
  }
  // The token looks like nothing else the tests send, so finding SEKRET in an address or a log
  // line can only mean a leak. A failed assertion here leaves this helper, not the test that
  // called it.
  void LogIn(GraphSocialSdk& sdk) {
    http.Reply(std::string(kEndpoint) + "/login", R"({"access_token":"SEKRET-123","id":"7"})");
    sdk.LogInWithReadPermissions({"email,public_profile"}, nullptr);
    Engine::RunFrames(1);
    ASSERT_TRUE(sdk.IsLoggedIn());
  }
  // Makes the asynchronous call look like a plain one. The callback writes to locals of this
  // function, so the reply has to arrive within the frames run here.
  GraphResult Ask(GraphSocialSdk& sdk, const std::string& path) {
    GraphResult got;
    bool replied = false;
    sdk.API(path, GraphMethod::GET, [&](const GraphResult& r) {
      got = r;
      replied = true;
    });
    EXPECT_FALSE(replied) << "never inside the call";
    Engine::RunFrames(1);
    // A picture is decoded while the frame plays, and comes at the next one.
    if (path.find("/picture") != std::string::npos) Engine::RunFrames(1);
    EXPECT_TRUE(replied);
    return got;
  }
  static std::string Field(const HttpRequest& r, const std::string& key) {
    for (const auto& [k, v] : r.form)
      if (k == key) return v;
    return "<none>";
  }

  FakeHttpClient http;
};

TEST_F(GraphSocialSdkTest, TheTokenTravelsInTheFormOnlyAndIsNeverLogged) {
  GraphSocialSdk sdk(kEndpoint, "Ann Lee");
  LogIn(sdk);
  const HttpRequest& login = http.requests()[0];
  EXPECT_EQ(Field(login, "name"), "Ann Lee");
  EXPECT_EQ(Field(login, "scope"), "email,public_profile");
  http.Reply(std::string(kEndpoint) + "/me", R"({"id":"7","name":"Ann Lee"})");
  const GraphResult me = Ask(sdk, "/me");
  EXPECT_EQ(me.error, "");
  EXPECT_EQ(me.resultDictionary["name"], "Ann Lee");
  EXPECT_EQ(me.rawResult, R"({"id":"7","name":"Ann Lee"})");
  sdk.API("/me/scores", GraphMethod::POST, nullptr, {{"score", "55"}});
  sdk.LogAppEvent("SA On PlayBtn");
  Engine::RunFrames(1);
  ASSERT_EQ(http.requests().size(), 4u);
  // Request 0 is the log-in, sent before there is a token. The others go out as POST even when the
  // graph call is a GET, because the form keeps the token out of the address; the real method
  // travels in the field "method", get for /me and post for the score.
  for (size_t i = 1; i < 4; ++i) {
    const HttpRequest& r = http.requests()[i];
    EXPECT_EQ(r.method, HttpRequest::Method::Post);
    EXPECT_EQ(r.url.find("SEKRET"), std::string::npos) << r.url;
    EXPECT_EQ(Field(r, "access_token"), "SEKRET-123");
  }
  EXPECT_EQ(Field(http.requests()[1], "method"), "get");
  EXPECT_EQ(Field(http.requests()[2], "method"), "post");
  EXPECT_EQ(Field(http.requests()[2], "score"), "55");
  EXPECT_EQ(Field(http.requests()[3], "event"), "SA On PlayBtn");
  EXPECT_EQ(http.requests()[3].url, std::string(kEndpoint) + "/app/events");
  for (const std::string& line : Log::Captured()) EXPECT_EQ(line.find("SEKRET"), std::string::npos) << line;
}

TEST_F(GraphSocialSdkTest, LogInCarriesTheDeviceSecretOfTheSaveMadeOnceAndNeverLogged) {
  std::unique_ptr<SqliteStore> store = SqliteStore::OpenInMemory();
  // The store starts empty, so the first log-in has to make the secret and save it.
  KeyValueStore::SetCurrent(store.get());
  std::vector<std::string> sent;
  for (const char* name : {"Ann Lee", "Bob"}) {
    // A new client each time round: the second can send the same secret only by taking it from the
    // store, not from its own memory.
    GraphSocialSdk sdk(kEndpoint, name);
    LogIn(sdk);
    sent.push_back(Field(http.requests().back(), "device_secret"));
  }
  EXPECT_TRUE(DeviceSecret::WellFormed(sent[0])) << sent[0];
  EXPECT_EQ(sent[1], sent[0]) << "one device, one secret, whatever the name";
  EXPECT_EQ(store->GetString(DeviceSecret::kKey), sent[0]);

  // A damaged secret is replaced by a new random one; two saves never share one.
  store->SetString(DeviceSecret::kKey, "not-hex");
  const std::string fresh = DeviceSecret::Ensure(*store);
  EXPECT_TRUE(DeviceSecret::WellFormed(fresh));
  std::unique_ptr<SqliteStore> other = SqliteStore::OpenInMemory();
  EXPECT_NE(DeviceSecret::Ensure(*other), fresh);
  EXPECT_NE(fresh, sent[0]);
  for (const std::string& line : Log::Captured()) EXPECT_EQ(line.find(sent[0]), std::string::npos) << line;
  // The store is a local of this test, so the pointer to it is cleared before it is destroyed.
  KeyValueStore::SetCurrent(nullptr);
}

TEST_F(GraphSocialSdkTest, AFailedLogInLeavesThePlayerLoggedOut) {
  // The rows show which error text wins. A message in the reply's body comes before the status, so
  // the 500 gives "down for a bit"; without one the status is named, as in HTTP 403. A 200 without
  // a textual token gets one fixed sentence whatever its body holds, and when no reply came the
  // transport's own words are passed on.
  struct Case {
    const char* what;
    HttpResponse reply;
    const char* error;
  } cases[] = {
      {"the service's own words", {500, R"({"error":{"message":"down for a bit"}})", ""}, "down for a bit"},
      {"a status only", {403, "<html>", ""}, "HTTP 403"},
      {"no token in a good reply", {200, R"({"id":"7"})", ""}, "the log-in reply carries no access token"},
      {"a token that is not text", {200, R"({"access_token":{"x":1}})", ""}, "the log-in reply carries no access token"},
      {"not JSON", {200, "\x01\x02garbage", ""}, "the log-in reply carries no access token"},
      {"no reply", HttpResponse::Error("Connection refused"), "Connection refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GraphSocialSdk sdk(kEndpoint, "Ann");
    http.SetHandler([&](const HttpRequest&) { return std::optional<HttpResponse>(c.reply); });
    LoginResult got;
    sdk.LogInWithReadPermissions({}, [&](const LoginResult& r) { got = r; });
    Engine::RunFrames(1);
    EXPECT_EQ(got.error, c.error);
    EXPECT_FALSE(sdk.IsLoggedIn());
  }
}

TEST_F(GraphSocialSdkTest, GraphErrorsAndPictures) {
  GraphSocialSdk sdk(kEndpoint, "Ann");
  LogIn(sdk);
  const std::string base = kEndpoint;
  http.Reply(base + "/me", R"({"error":{"message":"an active access token is needed","code":190}})", 401);
  EXPECT_EQ(Ask(sdk, "/me").error, "an active access token is needed");
  // The 401 just before has already logged the client out, but the fake checks no tokens and the
  // later calls are still sent and answered.
  http.Reply(base + "/app/scores", "[1,2]");
  const GraphResult list = Ask(sdk, "/app/scores");
  EXPECT_EQ(list.error, "");
  EXPECT_TRUE(list.resultDictionary.is_null()) << "only an object is a dictionary";
  EXPECT_EQ(list.rawResult, "[1,2]");

  http.Reply(base + "/7/picture?g&width=128&height=128", Png(128, 128));
  const GraphResult avatar = Ask(sdk, "/7/picture?g&width=128&height=128");
  ASSERT_TRUE(avatar.texture);
  EXPECT_EQ(avatar.texture->width, 128);
  // Png writes three channels and the decoder widens them to four, so 128 * 128 * 4 = 65536 bytes
  // are expected.
  EXPECT_EQ(avatar.texture->channels, 4);
  EXPECT_EQ(avatar.texture->pixels.size(), 128u * 128 * 4);
  EXPECT_EQ(http.requests().back().kind, HttpRequest::Kind::Image);

  http.Reply(base + "/8/picture", "<html>not found</html>");
  EXPECT_EQ(Ask(sdk, "/8/picture").error, "not a picture");
  // Only 6000 pixels, so it is the length of one side that is refused, not the area.
  http.Reply(base + "/9/picture", Png(1500, 4));
  EXPECT_EQ(Ask(sdk, "/9/picture").error, "picture of 1500x4 is too large");
  // No reply is scripted for this one: the path is refused for its form, and even so the error
  // comes with a frame, as Ask insists.
  EXPECT_EQ(Ask(sdk, "no-slash").error, "a graph path starts with /");
}

TEST_F(GraphSocialSdkTest, ATokenTheServiceNoLongerKnowsLogsThePlayerOutUntilTheNextLogIn) {
  GraphSocialSdk sdk(kEndpoint, "Ann");
  LogIn(sdk);
  const std::string base = kEndpoint;
  // Both error replies carry a message, but this 400 keeps the log-in while the 401 with code 190
  // below ends it.
  http.Reply(base + "/me/scores", R"({"error":{"message":"score must be a whole number"}})", 400);
  sdk.API("/me/scores", GraphMethod::POST, nullptr, {{"score", "x"}});
  Engine::RunFrames(1);
  EXPECT_TRUE(sdk.IsLoggedIn()) << "a refused request is no reason to log out";

  http.Reply(base + "/me", R"({"error":{"message":"an active access token is needed","code":190}})", 401);
  EXPECT_EQ(Ask(sdk, "/me").error, "an active access token is needed");
  EXPECT_FALSE(sdk.IsLoggedIn()) << "the expired token is dropped";

  // Logging in again brings a new token, and requests carry it.
  http.Reply(base + "/login", R"({"access_token":"FRESH-456","id":"7"})");
  sdk.LogInWithReadPermissions({}, nullptr);
  Engine::RunFrames(1);
  ASSERT_TRUE(sdk.IsLoggedIn());
  http.Reply(base + "/me", R"({"id":"7","name":"Ann"})");
  EXPECT_EQ(Ask(sdk, "/me").error, "");
  EXPECT_EQ(Field(http.requests().back(), "access_token"), "FRESH-456");

  // A 401 that answers the token a newer log-in has already replaced leaves the new token alone.
  http.Hold(true);
  // While replies are held, the log-in is under way and /me still leaves with FRESH-456. Once
  // released, the log-in brings NEWEST-789 and the 401 answers the older token. Dropping whatever
  // token is current at a 401 would log the player out here, so the client has to tell which token
  // the refused request carried.
  http.Reply(base + "/login", R"({"access_token":"NEWEST-789","id":"7"})");
  sdk.LogInWithReadPermissions({}, nullptr);
  http.Reply(base + "/me", R"({"error":{"message":"an active access token is needed","code":190}})", 401);
  sdk.API("/me", GraphMethod::GET, nullptr);
  EXPECT_EQ(Field(http.requests().back(), "access_token"), "FRESH-456");
  http.Release();
  Engine::RunFrames(1);
  EXPECT_TRUE(sdk.IsLoggedIn());
  http.Reply(base + "/me", R"({"id":"7","name":"Ann"})");
  Ask(sdk, "/me");
  EXPECT_EQ(Field(http.requests().back(), "access_token"), "NEWEST-789");
}

TEST_F(GraphSocialSdkTest, WithoutAnEndpointNothingIsAskedAndEveryReplyFails) {
  // No address at all, a scheme that is not http, and a host without a scheme.
  for (const char* endpoint : {"", "ftp://social.test", "social.test"}) {
    SCOPED_TRACE(endpoint);
    GraphSocialSdk sdk(endpoint, "Ann");
    EXPECT_FALSE(sdk.configured());
    bool initDone = false;
    sdk.Init([&] { initDone = true; }, nullptr, "en_US");
    std::string loginError, shareError;
    sdk.LogInWithReadPermissions({}, [&](const LoginResult& r) { loginError = r.error; });
    sdk.ShareLink("https://x", "", "", "", [&](const ShareResult& r) { shareError = r.error; });
    // The frame run inside Ask also delivers the log-in and share errors, which is why they are
    // checked only after it.
    EXPECT_EQ(Ask(sdk, "/me").error, "no social network is set up");
    EXPECT_FALSE(initDone);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(loginError, "no social network is set up");
    EXPECT_EQ(shareError, "no social network is set up");
    EXPECT_TRUE(http.requests().empty());
  }
}

TEST_F(GraphSocialSdkTest, RepliesForAClientThatIsGoneAreDropped) {
  auto sdk = std::make_unique<GraphSocialSdk>(kEndpoint, "Ann");
  http.Reply(std::string(kEndpoint) + "/login", R"({"access_token":"t"})");
  bool called = false;
  sdk->LogInWithReadPermissions({}, [&](const LoginResult&) { called = true; });
  sdk->API("/me", GraphMethod::GET, [&](const GraphResult&) { called = true; });
  // Both requests are still unanswered when the client goes, and their callbacks belong to a
  // caller that may be gone as well.
  sdk.reset();
  // One frame is enough for an ordinary reply; the second would show one that came late.
  Engine::RunFrames(2);
  EXPECT_FALSE(called);
}

TEST_F(GraphSocialSdkTest, SharesAndRequestsCarryTheirFields) {
  GraphSocialSdk sdk(kEndpoint, "Ann");
  LogIn(sdk);
  http.Reply(std::string(kEndpoint) + "/me/feed", R"({"id":"7_3"})");
  http.Reply(std::string(kEndpoint) + "/me/apprequests", R"({"request":"12","to":[]})");
  ShareResult share;
  AppRequestResult request;
  FeedStory story;
  story.link = "https://store.test/app";
  story.linkName = "Quenlantor";
  story.linkCaption = "caption";
  sdk.FeedShare(story, [&](const ShareResult& r) { share = r; });
  sdk.AppRequest("fgfgf ", "titalll ", [&](const AppRequestResult& r) { request = r; });
  Engine::RunFrames(1);
  // The replies name their ids differently: "id" of a feed post becomes postId, "request" of an
  // app request becomes requestId.
  EXPECT_EQ(share.postId, "7_3");
  EXPECT_EQ(request.requestId, "12");
  EXPECT_EQ(Field(http.requests()[1], "link"), "https://store.test/app");
  EXPECT_EQ(Field(http.requests()[1], "name"), "Quenlantor");
  EXPECT_EQ(Field(http.requests()[1], "caption"), "caption");
  // The trailing space has to survive, so texts are sent as given and not trimmed.
  EXPECT_EQ(Field(http.requests()[2], "message"), "fgfgf ");
  EXPECT_EQ(Field(http.requests()[2], "title"), "titalll ");
}

TEST(PictureDecoder, RefusesWhatIsNoPictureOrTooLarge) {
  std::string why;
  EXPECT_TRUE(PictureDecoder::Decode(Png(3, 2), why));
  // 1025 is one more than the longest side taken. The cut picture keeps its first 60 bytes, and a
  // PNG's signature and header chunk take 8 + 25 = 33, so it is still recognised as a 64x64
  // picture and fails as damaged, not as "not a picture".
  struct Case {
    std::string bytes;
    const char* why;
  } cases[] = {
      {"", "empty picture"},
      {"GIF89a", "not a picture"},
      {Png(1025, 8), "picture of 1025x8 is too large"},
      {Png(64, 64).substr(0, 60), "damaged picture"},
  };
  for (const Case& c : cases) {
    // Cleared so that the reason from the case before cannot pass for this one's.
    why.clear();
    EXPECT_FALSE(PictureDecoder::Decode(c.bytes, why));
    // Searching backwards from position 0 can match only at the start, so the reason must begin
    // with the expected words and may go on with details.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
}

}  // namespace
}  // namespace rr
