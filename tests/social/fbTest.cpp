// The social panel: log-in, the delayed check, the best score and the leaderboard, the one-time
// log-in reward, and the shares, on the game's own screens with a scripted network.
#include "social/fb.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/TextureRegistry.h"
#include "social/SocialFixture.h"

namespace game::test {
namespace {

using rr::Log;

// Drives the social panel through its buttons and public methods against a scripted network, then
// checks the texts, the objects on show, the stored values and the calls recorded. A test builds
// the scene, sets the session and the replies, acts on the panel, and lets Run pass the time that
// replies and delayed steps need. The session lives in social and the saved values in store(), so
// replies have to be scripted before the step that asks for them. LoggedInAs writes into the panel
// and so comes after Build. Rows and Green read the finished leaderboard back from panel().lisTip.
class fbTest : public SocialFixture {
 protected:
  // A logged-in player whose name the panel already shows.
  void LoggedInAs(const std::string& name) {
    // Setting the flags directly leaves social.logins empty, so a test that starts here can tell a
    // log-in made by the panel from this one.
    social.initialized = social.loggedIn = true;
    ScriptPlayer(name);
    panel().name->setText(name);
  }
  // A later call replaces the scripted reply, which is how tests feed a second, different board to
  // a rebuild.
  void ScoresReply(const std::string& body) { social.ReplyJson(kScores, body); }
  // The rows of the list, in order, as "rank name score" (kept children are skipped).
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    // lisTip also holds the header and the tagged children, so rows are picked out by object name
    // and not by position.
    for (const rr::Ref<rr::GameObject>& r : panel().lisTip) {
      if (!r || r->name() != "scolepanen") continue;
      // A row has to carry children named stt, name and coin with a Text on them, as the lookups
      // are dereferenced directly.
      auto text = [&](const char* child) { return r->FindChild(child)->GetComponent<rr::ui::Text>()->text(); };
      rows.push_back(text("stt") + " " + text("name") + " " + text("coin"));
    }
    return rows;
  }
  // The row is counted from 0 and the + 1 steps over the header, so row 0 is lisTip[1]. This holds
  // for a list without tagged children, since those stand between the header and the rows.
  bool Green(size_t row) {
    const rr::Vec4 c = panel().lisTip[row + 1]->GetComponent<rr::ui::Image>()->color();
    return c == rr::Vec4(0.3f, 1.f, 0.f, 1.f);
  }
  // The notice counts as playing while the animator on amin_fb is enabled; whether its card is
  // active is a separate check.
  bool NoticeShown() { return Named("amin_fb").GetComponent<rr::Animator>()->enabled(); }
};

TEST_F(fbTest, CreationAddsTheRewardMarkOnceAndKeepsAPaidOne) {
  Build();
  EXPECT_TRUE(store().HasKey("alowgetcoin"));
  EXPECT_EQ(store().GetInt("alowgetcoin"), 0);
  // The paid mark is flushed before the engine goes down, so that the second Build meets it in the
  // reopened save, as a later start of the game would.
  store().SetInt("alowgetcoin", 1);
  store().Flush();
  rr::Engine::Shutdown();
  rr::ui::UiSystem::Install(false);
  rr::HttpClient::Install();
  OpenStore();
  Build();
  EXPECT_EQ(store().GetInt("alowgetcoin"), 1);
  EXPECT_FALSE(Shown("showbtn")) << "a paid reward is not offered again";
}

TEST_F(fbTest, LogInShowsTheNameAndAvatarAndHidesThePrompt) {
  Build();
  ScriptPlayer("Ann Lee");
  Named("PanelActip").SetActive(true);
  ASSERT_TRUE(Press("btnlogin"));
  Run(0.2);
  ASSERT_EQ(social.logins.size(), 1u);
  // Both permissions travel as one comma-joined string, so the recorded log-in has a single
  // element.
  EXPECT_EQ(social.logins[0], std::vector<std::string>{"email,public_profile"});
  EXPECT_TRUE(social.loggedIn);
  EXPECT_EQ(panel().name->text(), "Ann Lee");
  // A texture of -1 means no picture, so 0 or more shows that the avatar has arrived.
  EXPECT_GE(panel().picture->texture(), 0);
  EXPECT_EQ(panel().pictureshow->texture(), panel().picture->texture());
  EXPECT_TRUE(Shown("PanelOnline"));
  EXPECT_TRUE(Named("PanelOnline").GetComponent<rr::ui::Image>()->enabled());
  // The log-in button sits on the prompt: once logged in it cannot be pressed.
  EXPECT_FALSE(Shown("imglog"));
  std::string why;
  EXPECT_FALSE(Press("btnlogin", &why));
  EXPECT_FALSE(why.empty());
  // The main screen's avatar comes when the menu's button asks for it.
  EXPECT_EQ(panel().imgshowmain->texture(), -1);
  ASSERT_TRUE(Press("btnclosesocial"));
  ASSERT_TRUE(Press("btnleaderboard"));
  Run(0.1);
  EXPECT_GE(panel().imgshowmain->texture(), 0);
}

TEST_F(fbTest, DisablingStopsTheNoticeAndParksTheMenuButtons) {
  Build();
  Offline();
  panel().longin();
  // The notice starts half a second after the failed check, so 0.7 seconds is enough to catch it
  // playing before the panel is disabled.
  Run(0.7);
  ASSERT_TRUE(NoticeShown());
  panel().setEnabled(false);
  EXPECT_FALSE(NoticeShown());
  // The layout is run by hand because the screen position read next comes out of it.
  rr::ui::UiSystem::Layout();
  EXPECT_FLOAT_EQ(Named("showbtnss").GetComponent<rr::ui::RectTransform>()->screenPosition().y, 960 + 96);
}

TEST_F(fbTest, OfflineOrWithoutANetworkTheNoticePlaysAndNothingElse) {
  for (const bool configured : {true, false}) {
    SCOPED_TRACE(configured ? "connectivity page down" : "no social network set up");
    rr::Engine::Shutdown();
    rr::ui::UiSystem::Install(false);
    rr::HttpClient::Install();
    // A fresh fake drops the log-ins and flags of the previous pass, so the empty logins check
    // below speaks for this pass alone.
    social = rr::FakeSocialSdk{};
    social.isConfigured = configured;
    if (configured) Offline();
    Build();
    // Requests made while building are dropped, so the count at the end covers just the press.
    http.ClearRequests();
    Named("PanelActip").SetActive(true);
    ASSERT_TRUE(Press("btnlogin"));
    Run(0.3);
    EXPECT_FALSE(NoticeShown()) << "the notice waits half a second";
    Run(0.4);
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(Shown("amin_fb_card"));
    // By now 4.2 seconds have passed since the press, and the notice has ended by itself.
    Run(3.5);
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(social.logins.empty());
    EXPECT_TRUE(Shown("imglog")) << "the prompt stays";
    // Without a network the game does not even ask the web.
    EXPECT_EQ(http.RequestsTo(kConnectivity), configured ? 1u : 0u);
  }
}

TEST_F(fbTest, AConnectivityPageThatNeverAnswersCountsAsOffline) {
  Build();
  http.Hold(true);
  Named("PanelActip").SetActive(true);
  ASSERT_TRUE(Press("btnlogin"));
  // No notice at 19 seconds but one at 20.6: less the notice's own half second, the wait for the
  // page gives up between about 18.5 and 20.1 seconds.
  Run(19);
  EXPECT_FALSE(NoticeShown());
  Run(1.6);
  EXPECT_TRUE(NoticeShown());
  EXPECT_TRUE(Log::CapturedContains("offline: no reply from the connectivity page"));
  EXPECT_EQ(http.cancelled(), 1u) << "the request is cancelled";
  // The held answer is let go after the cancel, to show that a late reply does not start a log-in.
  http.Release();
  Run(4);
  EXPECT_TRUE(social.logins.empty());
}

// A second copy of the game on the same save plays without it: it shows the board but never posts
// its empty best over the player's.
TEST_F(fbTest, ASessionWithoutThePlayersSavePostsNoScore) {
  Build();
  store().SetInt("coinmuving", 1234);
  store().Flush();
  // The fixture's store is still open on the same directory, so this second one opens without
  // holding the save.
  auto second = rr::SqliteStore::Open(dataDir());
  ASSERT_FALSE(second->holdsSave());
  rr::KeyValueStore::SetCurrent(second.get());
  LoggedInAs("Ann Lee");
  ScoresReply(R"({"data":[{"score":1234,"user":{"name":"Ann Lee","id":"7"}}]})");
  ASSERT_TRUE(Press("btnleaderboard"));
  Run(1.3);
  EXPECT_EQ(social.calls("/me/scores"), 0);
  EXPECT_EQ(social.calls(kScores), 1) << "the board is still shown";
  EXPECT_TRUE(Log::CapturedContains("the best score is not sent"));
  // The fixture's store is put back before the second one is destroyed at the end of the scope;
  // otherwise the current store would point at a dead object.
  rr::KeyValueStore::SetCurrent(&store());
}

TEST_F(fbTest, TheDelayedCheckPostsTheBestScoreAndRebuildsTheBoard) {
  Build();
  // The best score is kept under coinmuving, and the same 1234 is expected as text in the posted
  // form.
  store().SetInt("coinmuving", 1234);
  LoggedInAs("Ann Lee");
  ScoresReply(R"({"data":[{"score":2000,"user":{"name":"Bob","id":"2"}},)"
              R"({"score":1234,"user":{"name":"Ann Lee","id":"7"}}]})");
  social.ReplyJson("/me/scores", R"({"success":true})");
  ASSERT_TRUE(Press("btnleaderboard"));
  Run(0.9);
  EXPECT_EQ(social.calls("/me/scores"), 0) << "the check waits a second";
  Run(0.3);
  ASSERT_EQ(social.calls("/me/scores"), 1);
  const auto& post = *std::find_if(social.graphCalls.begin(), social.graphCalls.end(),
                                   [](const auto& c) { return c.path == "/me/scores"; });
  EXPECT_EQ(post.method, rr::GraphMethod::POST);
  EXPECT_EQ(post.form, (rr::GraphForm{{"score", "1234"}}));
  EXPECT_TRUE(Log::CapturedContains("cái j {\"success\":true}"));
  EXPECT_TRUE(Shown("cldt"));
  EXPECT_FALSE(Shown("imglog"));
  EXPECT_EQ(panel().whattex->text(), "");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Bob 2000", "2 Ann Lee 1234"}));
  // countlis is the rank of the player's row, counted from 1: Ann Lee stands second, so it is 2.
  EXPECT_EQ(panel().countlis, 2);
  EXPECT_TRUE(Log::CapturedContains("số lượng cuối2"));
}

TEST_F(fbTest, TheDelayedCheckLoggedOutShowsThePrompt) {
  Build();
  ASSERT_TRUE(Press("btnleaderboard"));
  Run(1.2);
  EXPECT_TRUE(Shown("imglog"));
  // Logged out the text is a single space, while the logged-in check leaves it empty, so the two
  // outcomes can be told apart.
  EXPECT_EQ(panel().whattex->text(), " ");
  EXPECT_TRUE(social.graphCalls.empty());
}

TEST_F(fbTest, PlayersSharingTheFirstWordAreBothGreenAndTheLastRankCounts) {
  Build();
  LoggedInAs("Ann Lee");
  // The match is on the first word of the name, with extra spaces ignored: "Ann  Smith" and " Ann
  // Lee" both give "Ann", the first word of "Ann Lee", while "Annie" does not. The score 700.9 is
  // shown as 700.
  ScoresReply(R"({"data":[{"score":900,"user":{"name":"Ann  Smith","id":"1"}},)"
              R"({"score":700.9,"user":{"name":"Bob","id":"2"}},)"
              R"({"score":500,"user":{"name":" Ann Lee","id":"7"}},)"
              R"({"score":100,"user":{"name":"Annie","id":"3"}}]})");
  panel().Getcoinallfrend();
  Run(0.1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Ann  Smith 900", "2 Bob 700", "3  Ann Lee 500", "4 Annie 100"}));
  EXPECT_TRUE(Green(0));
  EXPECT_FALSE(Green(1));
  EXPECT_TRUE(Green(2));
  EXPECT_FALSE(Green(3)) << "a longer word is another word";
  // Ranks 1 and 3 both match, and the later one stays in countlis.
  EXPECT_EQ(panel().countlis, 3);
  // Entries are taken in reply order, each row at nine tenths of the template.
  EXPECT_FLOAT_EQ(panel().lisTip[1]->GetComponent<rr::ui::RectTransform>()->scale().x, 0.9f);
  for (const char* id : {"1", "2", "7", "3"}) EXPECT_EQ(social.calls("/" + std::string(id) + "/picture?g&width=128&height=128"), 1) << id;
}

TEST_F(fbTest, RebuildsKeepTheTaggedChildrenAndDropTheOldRows) {
  Build();
  LoggedInAs("Ann Lee");
  rr::GameObject& list = Named("scolepanenlis");
  for (const char* tag : {"appadr", "appios"}) {
    rr::GameObject& kept = rr::GameObject::Create(std::string("kept_") + tag, &list);
    kept.setTag(tag);
  }
  // This child has no tag, so the rebuild has to remove it, unlike the two tagged ones above.
  rr::GameObject& stray = rr::GameObject::Create("stray", &list);
  (void)stray;
  ScoresReply(R"({"data":[{"score":3,"user":{"name":"A","id":"1"}},{"score":2,"user":{"name":"B","id":"2"}}]})");
  panel().Getcoinallfrend();
  Run(0.1);
  ScoresReply(R"({"data":[{"score":5,"user":{"name":"C","id":"3"}}]})");
  panel().Getcoinallfrend();
  Run(0.1);
  std::vector<std::string> children;
  for (rr::Transform* t : list.transform().children()) children.push_back(t->gameObject().name());
  EXPECT_EQ(children, (std::vector<std::string>{"leaderboardheader", "kept_appadr", "kept_appios", "scolepanen"}));
  // Four entries are the header, the two tagged children and one row; lisimageavatar counts rows
  // alone, hence 1.
  EXPECT_EQ(panel().lisTip.size(), 4u);
  EXPECT_EQ(panel().lisimageavatar.size(), 1u);
  EXPECT_EQ(Rows(), std::vector<std::string>{"1 C 5"});
}

TEST_F(fbTest, TheTipAvatar) {
  struct Case {
    const char* what;
    const char* reply;
    int countlis;
    bool tipIsOwnPicture;
  } cases[] = {
      {"no entry", R"({"data":[]})", 0, true},
      {"one entry, not the player", R"({"data":[{"score":1,"user":{"name":"Bob","id":"2"}}]})", 0, true},
      {"two entries, none the player",
       R"({"data":[{"score":2,"user":{"name":"Bob","id":"2"}},{"score":1,"user":{"name":"Cy","id":"3"}}]})", 0, false},
      {"no data member", R"({"paging":{}})", 0, true},
      {"not JSON", "<html>", 0, true},
  };
  Build();
  LoggedInAs("Ann Lee");
  panel().longin();
  Run(0.2);
  const int own = panel().picture->texture();
  ASSERT_GE(own, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before the rebuild, so that a tip still at -1 afterwards shows that nothing was set.
    // That is the outcome for two entries without a match, while none or one gives the player's
    // own picture.
    panel().pictureshow->setTexture(-1);
    ScoresReply(c.reply);
    panel().Getcoinallfrend();
    Run(0.1);
    EXPECT_EQ(panel().countlis, c.countlis);
    EXPECT_EQ(panel().pictureshow->texture() == own, c.tipIsOwnPicture);
    if (!c.tipIsOwnPicture) {
      EXPECT_EQ(panel().pictureshow->texture(), -1) << "not taken from the list";
    }
  }
}

TEST_F(fbTest, TheTipTakesThePlayersRowAvatarOnceItCame) {
  Build();
  LoggedInAs("Ann Lee");
  // A picture is scripted for id 9 but not for Bob's id 2, so one row's avatar succeeds and the
  // other's fails in the same rebuild.
  social.ReplyPicture("/9/picture?g&width=128&height=128", 128, 128, 200, 0, 0);
  ScoresReply(R"({"data":[{"score":2,"user":{"name":"Bob","id":"2"}},{"score":1,"user":{"name":"Ann","id":"9"}}]})");
  panel().Getcoinallfrend();
  Run(0.1);
  ASSERT_EQ(panel().countlis, 2);
  EXPECT_EQ(panel().lisimageavatar[0]->texture(), -1) << "Bob's picture failed: logged, row left plain";
  const int ann = panel().lisimageavatar[1]->texture();
  ASSERT_GE(ann, 0);
  // The first byte is the red value 200 scripted above, which proves that the texture is Ann's
  // picture.
  EXPECT_EQ(rr::TextureRegistry::Get(ann)->pixels[0], 200);
  // The argument is a row index counted from 0, one less than the rank: countlis 2 means index 1.
  panel().GetavataShowTopTip(1);
  EXPECT_EQ(panel().pictureshow->texture(), ann);
  panel().GetavataShowTopTip(-5);  // no such row: left as it is
  EXPECT_EQ(panel().pictureshow->texture(), ann);
  EXPECT_TRUE(Log::CapturedContains("leaderboard avatar: no such path"));
}

TEST_F(fbTest, AScoresErrorLeavesTheBoardAndMalformedEntriesAreLeftOut) {
  Build();
  LoggedInAs("Ann Lee");
  ScoresReply(R"({"data":[{"score":4,"user":{"name":"Ann","id":"1"}}]})");
  panel().Getcoinallfrend();
  Run(0.1);
  social.ReplyError(kScores, "(#4) too many calls");
  panel().Getcoinallfrend();
  Run(0.1);
  EXPECT_EQ(Rows(), std::vector<std::string>{"1 Ann 4"});
  EXPECT_TRUE(Log::CapturedContains("scores: (#4) too many calls"));
  // A score given as text, an entry without a score and a bare number are dropped before ranking,
  // so Zed gets rank 1 and not 4.
  ScoresReply(R"({"data":[{"score":"lots","user":{"name":"X","id":"1"}},{"user":{"name":"Y"}},7,)"
              R"({"score":3,"user":{"name":"Zed","id":"5"}}]})");
  panel().Getcoinallfrend();
  Run(0.1);
  EXPECT_EQ(Rows(), std::vector<std::string>{"1 Zed 3"});
}

TEST_F(fbTest, TheRewardIsPaidOnceAndTheButtonGoes) {
  Build();
  LoggedInAs("Ann Lee");
  OpenFreeCoins();
  ASSERT_TRUE(Shown("showbtn"));
  ASSERT_TRUE(Press("showbtn"));
  Run(0.1);
  EXPECT_EQ(Coins(), 300);
  EXPECT_EQ(store().GetInt("alowgetcoin"), 1);
  // A paid press also clears isadspanel, which closes the delayed check.
  EXPECT_FALSE(panel().isadspanel);
  EXPECT_EQ(coins().Information->text(), "+300 coins for logging in!");
  EXPECT_TRUE(Shown("showbtn")) << "the button goes a second later";
  Run(1.0);
  EXPECT_FALSE(Shown("showbtn"));
  // Pressed again (the panel's other controls reach it too), online and offline: nothing more.
  panel().GetCoinInADS_Logto_Facebook("again");
  Run(0.2);
  Offline();
  panel().GetCoinInADS_Logto_Facebook("again");
  Run(0.7);
  EXPECT_TRUE(NoticeShown()) << "offline it still shows the notice";
  Run(4);
  EXPECT_EQ(Coins(), 300);
  // What reached the disk: reopen the save.
  OpenStore();
  EXPECT_EQ(Coins(), 300);
  EXPECT_EQ(store().GetInt("alowgetcoin"), 1);
}

TEST_F(fbTest, LoggedOutTheRewardStartsALogInAndPaysOnTheNextPress) {
  Build();
  ScriptPlayer("Ann Lee");
  Named("PanelActip").SetActive(true);
  OpenFreeCoins();
  ASSERT_TRUE(Press("showbtn"));
  Run(0.2);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(store().GetInt("alowgetcoin"), 0);
  EXPECT_EQ(social.logins.size(), 1u);
  EXPECT_TRUE(social.loggedIn);
  // The reward press closed the delayed check for this panel's life.
  social.graphCalls.clear();
  panel().checkLogin();
  // The check waits one second, so after 1.5 seconds a post would have been recorded.
  Run(1.5);
  EXPECT_EQ(social.calls("/me/scores"), 0);
  ASSERT_TRUE(Press("showbtn"));
  Run(0.2);
  EXPECT_EQ(Coins(), 300);
  EXPECT_EQ(store().GetInt("alowgetcoin"), 1);
}

TEST_F(fbTest, OfflineTheRewardPaysNothingAndKeepsTheCheck) {
  Build();
  LoggedInAs("Ann Lee");
  Offline();
  OpenFreeCoins();
  ASSERT_TRUE(Press("showbtn"));
  Run(4);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(store().GetInt("alowgetcoin"), 0);
  EXPECT_TRUE(panel().isadspanel) << "an offline press does not close the delayed check";
  EXPECT_TRUE(Shown("showbtn"));
}

TEST_F(fbTest, SharesAndTheInvite) {
  Build();
  LoggedInAs("Ann Lee");
  // An empty result logs plain success, one with a post id logs that id, and a failure or a cancel
  // logs an error line.
  struct Case {
    rr::ShareResult reply;
    const char* logged;
  } cases[] = {
      {{}, "ShareLink success!"},
      {{"", false, "7_42"}, "7_42"},
      {{"network down", false, ""}, "ShareLink Error: network down"},
      {{"", true, ""}, "ShareLink Error: cancelled"},
  };
  OpenShareSheet();
  for (const Case& c : cases) {
    social.shareReply = c.reply;
    // The capture starts anew for each case, so a line logged by an earlier one cannot satisfy
    // this check.
    Log::StartCapture();
    ASSERT_TRUE(Press("btnsharelink"));
    Run(0.05);
    EXPECT_TRUE(Log::CapturedContains(c.logged)) << c.logged;
  }
  EXPECT_EQ(social.shares.back(), "link " + panel().feedLink);
  EXPECT_NE(panel().feedLink.find("id=com.railrush.game"), std::string::npos);
  ASSERT_TRUE(Press("btnsharefeed"));
  ASSERT_EQ(social.feeds.size(), 1u);
  const rr::FeedStory& story = social.feeds[0];
  EXPECT_EQ(story.toId, "");
  EXPECT_EQ(story.link, panel().feedLink);
  EXPECT_EQ(story.linkName, "Quenlantor");
  EXPECT_EQ(story.linkCaption, "I thought up a witty tagline about larches");
  EXPECT_EQ(story.linkDescription, "There are a lot of larch trees around here, aren't there?");
  ASSERT_TRUE(Press("btninvite"));
  EXPECT_EQ(social.appRequests, (std::vector<std::pair<std::string, std::string>>{{"fgfgf ", "titalll "}}));
}

TEST_F(fbTest, WithoutANetworkTheSharesMeetTheNotice) {
  social.isConfigured = false;
  Build();
  OpenShareSheet();
  for (const char* button : {"btnsharelink", "btnsharefeed", "btninvite"}) ASSERT_TRUE(Press(button)) << button;
  // The presses start the notice after its usual half second, so it is looked for at 0.7.
  Run(0.7);
  EXPECT_TRUE(NoticeShown());
  EXPECT_TRUE(social.shares.empty());
  EXPECT_TRUE(social.appRequests.empty());
}

TEST_F(fbTest, ARowsLateAvatarAfterARebuildIsDropped) {
  Build();
  LoggedInAs("Ann Lee");
  social.ReplyPicture("/1/picture?g&width=128&height=128", 64, 64, 1, 2, 3);
  ScoresReply(R"({"data":[{"score":3,"user":{"name":"A","id":"1"}}]})");
  // While hold is set, replies wait for Release. The scores released below build the row, whose
  // own picture request is then held in turn.
  social.hold = true;
  panel().Getcoinallfrend();
  social.Release();  // the scores arrive; the row's picture is held back
  ASSERT_EQ(panel().lisimageavatar.size(), 1u);
  // New requests are answered again, while the old row's picture stays queued across the rebuild
  // that removes the row.
  social.hold = false;
  ScoresReply(R"({"data":[]})");
  panel().Getcoinallfrend();
  Run(0.05);
  EXPECT_TRUE(panel().lisimageavatar.empty());
  // Counted after the rebuild and before the late picture, so an equal count afterwards shows that
  // the picture left no texture behind.
  const int before = rr::TextureRegistry::count();
  social.Release();  // the old row's picture, for a row that is gone
  Run(0.05);
  EXPECT_EQ(rr::TextureRegistry::count(), before);
}

}  // namespace
}  // namespace game::test
