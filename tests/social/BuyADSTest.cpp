// The free-coins tab: app links and their labels, the reward banner, the offline case, the log-in
// button's rules and the counters.
#include "social/BuyADS.h"

#include <gtest/gtest.h>

#include "content/RunnerContent.h"
#include "platform/engine/ui/Text.h"
#include "runner/Playermuving.h"
#include "ui/UImanager.h"
#include "social/SocialFixture.h"

namespace game::test {
namespace {

using rr::Log;

// Drives the free-coins tab by pressing its buttons and stepping time, then reads the outcome from
// the saved coins, the links handed to the platform, the label texts and the animators' enabled
// flags. Payment and animation take time, so a test has to run past the delay before it looks, and
// about three more seconds before it follows another link. The panel's alow flag ties the cases
// together: it is false while a banner plays, and both a second banner and a link are turned away
// until it is true again.
class BuyADSTest : public SocialFixture {
 protected:
  // Rewrites the label of the first app's link, which is where the payment is read from, so call
  // it before pressing btnapp1.
  void Label(const std::string& text) { Named("valuecoin1").GetComponent<rr::ui::Text>()->setText(text); }
  // The notice and the banner count as shown while their animator is enabled, whatever the active
  // state of their objects.
  bool NoticeShown() { return Named("aminnotinternet").GetComponent<rr::Animator>()->enabled(); }
  bool BannerShown() { return Named("amin").GetComponent<rr::Animator>()->enabled(); }
};

// An empty optional means the label is refused. Outer spaces are dropped, so " 200 " gives 200,
// but a sign is refused even on "+50". The limit is that of a 32-bit int: 2147483647 passes and
// 2147483648 does not.
TEST_F(BuyADSTest, CoinLabelsAreWholeNumbersOnly) {
  struct Case {
    const char* label;
    std::optional<int> coins;
  } cases[] = {
      {"150", 150},     {" 200 ", 200},   {"0", 0},           {"2147483647", 2147483647},
      {"2147483648", {}}, {"-50", {}},    {"+50", {}},        {"12.5", {}},
      {"", {}},         {"  ", {}},       {"1e3", {}},        {"100 coins", {}},
      {"99999999999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(BuyADS::CoinAmount(c.label), c.coins) << '"' << c.label << '"';
}

TEST_F(BuyADSTest, FollowingALinkTwicePaysTwice) {
  Build();
  OpenFreeCoins();
  ASSERT_TRUE(Press("btnapp1"));
  Run(0.1);
  EXPECT_EQ(Coins(), 0) << "paid 0.2 s after the link opens";
  // Now 0.3 s after the press, past the 0.2 s delay, so the 150 coins are in.
  Run(0.2);
  EXPECT_EQ(Coins(), 150);
  ASSERT_EQ(android.opened.size(), 1u);
  EXPECT_EQ(android.opened[0], coins().UrlApp1);
  EXPECT_NE(coins().UrlApp1.find("?id=com.railrush.skyhop"), std::string::npos);
  // Lets the first link run its course; continuedjumptolink must be true before the same button is
  // pressed again.
  Run(3.0);
  EXPECT_TRUE(coins().continuedjumptolink);
  ASSERT_TRUE(Press("btnapp1"));
  Run(0.4);
  EXPECT_EQ(Coins(), 300);
  EXPECT_EQ(android.opened.size(), 2u);
}

TEST_F(BuyADSTest, ALabelThatIsNoWholeNumberPaysNothing) {
  Build();
  OpenFreeCoins();
  Label("lots");
  ASSERT_TRUE(Press("btnapp1"));
  Run(0.5);
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(Log::CapturedContains("the link's coin label \"lots\" is not a whole number"));
  EXPECT_EQ(android.opened.size(), 1u) << "the link still opens";
  // A link followed before any label was read.
  Run(3);
  coins().valuecoin.reset();
  coins().jumptolink("https://example.com/app");
  Run(0.5);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(BuyADSTest, OfflineALinkMovesTheButtonsOffAndPaysNothing) {
  Build();
  Offline();
  OpenFreeCoins();
  Run(0.05);
  ASSERT_TRUE(Press("btnapp1"));
  Run(0.7);
  EXPECT_TRUE(NoticeShown());
  auto* group = Named("showbtnss_earm").GetComponent<rr::ui::RectTransform>();
  rr::ui::UiSystem::Layout();
  // 960 + 96 = 1056 is the parked height, the same one a disabled panel gives its groups.
  EXPECT_FLOAT_EQ(group->screenPosition().y, 960 + 96);
  Run(3);
  EXPECT_FALSE(NoticeShown());
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(android.opened.empty());
  EXPECT_TRUE(coins().alow);
  EXPECT_TRUE(coins().continuedjumptolink);
}

TEST_F(BuyADSTest, TheVideoButtonPaysNothingAndOfflineShowsTheNotice) {
  Build();
  OpenFreeCoins();
  ASSERT_TRUE(Press("btnvideo"));
  Run(1);
  EXPECT_FALSE(NoticeShown());
  // The connection drops with the tab already open, so the notice has to come from a check made at
  // the press.
  Offline();
  ASSERT_TRUE(Press("btnvideo"));
  Run(1);
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(store().GetInt("key"), 0);
}

TEST_F(BuyADSTest, ASecondBannerWhileOneRunsShowsNothing) {
  Build();
  coins().StartAddcoinToLogFacebook("first");
  coins().StartAddcoinToLogFacebook("second");
  EXPECT_EQ(coins().Information->text(), "first");
  EXPECT_FALSE(coins().alow);
  // The checks fall at 0.6 s (card showing), 2.1 s (still open) and 3.6 s (over). The text is
  // still "first" at the end, so the second banner was dropped, not queued.
  Run(0.6);
  EXPECT_TRUE(BannerShown());
  EXPECT_TRUE(Shown("amin_card"));
  Run(1.5);
  EXPECT_TRUE(Named("amin").GetComponent<rr::Animator>()->GetBool("open"));
  Run(1.5);
  EXPECT_FALSE(BannerShown());
  EXPECT_TRUE(coins().alow);
  EXPECT_EQ(coins().Information->text(), "first");
  // Idle again: the next one plays.
  coins().StartAddcoinToLogFacebook("third");
  EXPECT_EQ(coins().Information->text(), "third");
}

TEST_F(BuyADSTest, ALinkDuringABannerIsRefused) {
  Build();
  OpenFreeCoins();
  coins().StartAddcoinToLogFacebook("banner");
  ASSERT_TRUE(Press("btnapp1"));
  // Four seconds outlast the banner, so a link that was merely held back would have opened by now.
  Run(4);
  EXPECT_TRUE(android.opened.empty());
  EXPECT_EQ(Coins(), 0);
}

TEST_F(BuyADSTest, ThePaidRewardKeepsTheLogInButtonHidden) {
  store().SetInt("alowgetcoin", 1);
  store().Flush();
  Build();
  OpenFreeCoins();
  EXPECT_FALSE(Shown("showbtn"));
  coins().WhatFBlog();
  EXPECT_FALSE(Shown("showbtn"));
  // WhatFBlog reads the saved mark afresh on each call, so clearing it brings the button back
  // without a rebuild.
  store().SetInt("alowgetcoin", 0);
  coins().WhatFBlog();
  EXPECT_TRUE(Shown("showbtn"));
  coins().Showtxt(true);
  EXPECT_EQ(coins().GetEarm->text(), "You Got");
  coins().Showtxt(false);
  EXPECT_EQ(coins().GetEarm->text(), "Log to get coin");
}

TEST_F(BuyADSTest, EntriesForTheOtherPlatformAreHidden) {
  Build();
  int hidden = 0;
  for (const rr::Ref<rr::GameObject>& entry : coins().lisapp) {
    EXPECT_EQ(entry->activeSelf(), !entry->CompareTag("appios")) << entry->name();
    hidden += entry->activeSelf() ? 0 : 1;
  }
  // Keeps the loop from passing on an empty list: exactly one entry carries the other platform's
  // tag.
  EXPECT_EQ(hidden, 1);
}

TEST_F(BuyADSTest, DisablingParksBothGroupsAboveTheScreenAndFreesTheBanner) {
  Build();
  OpenFreeCoins();
  Run(0.05);
  coins().StartAddcoinToLogFacebook("banner");
  // Disabled in mid-banner: if alow stayed false here, later banners and links would be refused.
  coins().setEnabled(false);
  EXPECT_TRUE(coins().alow);
  EXPECT_FALSE(Named("amin").GetComponent<rr::Animator>()->enabled());
  // No frame runs after the disabling, so the layout is brought up to date by hand before
  // positions are read.
  rr::ui::UiSystem::Layout();
  auto* online = Named("showbtnss_earm").GetComponent<rr::ui::RectTransform>();
  auto* offline = Named("showbtnssnotinternet").GetComponent<rr::ui::RectTransform>();
  EXPECT_FLOAT_EQ(online->screenPosition().y, 1056);
  EXPECT_FLOAT_EQ(offline->screenPosition().y, 1056);
  EXPECT_FLOAT_EQ(offline->screenPosition().x, online->screenPosition().x);
}

// Wherever the runner stands (the menu keeps it at z -5), a reward shows at once on the sheet's
// counters and on the shop's balances under it, and opens nothing.
TEST_F(BuyADSTest, ARewardShowsOnTheCountersAndTheShopBalancesAndOpensNothing) {
  Build();
  rr::Engine::BeginConstruction();
  content::BuildRunner();
  rr::Engine::EndConstruction();
  ASSERT_NE(Playermuving::player, nullptr);
  rr::GameObject& tab = rr::GameObject::Create("shoptab");
  // Starts inactive, so finding it inactive after a reward proves that nothing opened it.
  tab.SetActive(false);
  rr::GameObject& balance = rr::GameObject::Create("shopcoins");
  auto& ui = rr::GameObject::Create("UImanager").AddComponent<UImanager>();
  ui.panel_Earm_Coin = &tab;
  ui.txtcoininshop = &balance.AddComponent<rr::ui::Text>();
  UImanager::uimanager = &ui;
  Run(0.05);
  OpenFreeCoins();
  store().SetInt("key", 4);
  for (float z : {0.0f, -5.0001f, -12.0f}) {
    SCOPED_TRACE(z);
    Playermuving::player->transform().setPosition({0, 0.8f, z});
    // Leaves time for the link of the previous round to finish; otherwise this round's press could
    // be refused. The balance grows by 150 a round.
    Run(3);
    const int before = Coins();
    ASSERT_TRUE(Press("btnapp1"));
    Run(0.4);
    EXPECT_EQ(Coins(), before + 150);
    EXPECT_EQ(coins().texcoin->text(), std::to_string(before + 150));
    EXPECT_EQ(coins().textkey->text(), "4");
    EXPECT_EQ(ui.txtcoininshop->text(), std::to_string(before + 150));
    EXPECT_FALSE(tab.activeSelf()) << "nothing opens under the sheet";
  }
  // The static pointer would otherwise still refer to this test's object in later tests.
  UImanager::uimanager = nullptr;
}

}  // namespace
}  // namespace game::test
