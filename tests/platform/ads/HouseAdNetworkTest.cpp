// The desktop's house adverts: fills and failures at their rates, the card with its late close
// button, the banner strip, the maker's bridge calls, and events only ever at a frame's start.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/HouseAdScreen.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/android/FakeAndroidServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/settings/Settings.h"
#include "support/EngineFixture.h"

namespace rr::test {
namespace {

using E = InterstitialEvent;

// Each test drives one house network at a time, installed as the current mediation SDK, with store
// pages opened through a fake Android. Answers arrive during engine frames, so a test asks, runs
// frames, then compares the recorded events.
class HouseAds : public EngineFixture {
 protected:
  // The base fixture goes first because what follows sets up the screen, UI and services on its
  // engine. The display and the settings are in place before a test builds its network with
  // make().
  void SetUp() override {
    EngineFixture::SetUp();
    Input::SetScreenSize(540, 960);
    ui::UiSystem::Install(false);
    AndroidServices::SetCurrent(&android);
    Settings s;
    s.storeAppDetailsUrl = "https://store.test/details";
    s.packageId = "com.railrush.test";
    Settings::SetCurrent(s);
    HouseAdNetwork::SetDisplay(&content::HouseAdScreen::Instance());
    AdMediationSdk::Install();
    Log::SetEchoToStderr(false);
  }
  // The globals set in SetUp point at members of this fixture, so they are cleared before it is
  // destroyed. The network goes first, while the fake Android and the display are still set.
  void TearDown() override {
    network.reset();
    AdMediationSdk::SetCurrent(nullptr);
    AndroidServices::SetCurrent(nullptr);
    HouseAdNetwork::SetDisplay(nullptr);
    Settings::SetCurrent(Settings{});
    Log::SetEchoToStderr(true);
    EngineFixture::TearDown();
  }
  // Builds a network with the given options and makes it current. It replaces the previous one, so
  // a reference from an earlier call in the same test is dead afterwards. The recorded events are
  // kept; a test that wants only the new network's events clears them itself.
  HouseAdNetwork& make(HouseAdNetwork::Options o) {
    network = std::make_unique<HouseAdNetwork>(o);
    AdMediationSdk::SetCurrent(network.get());
    // The same handler records each kind of event, so the vector shows the order across kinds as
    // well as the count of each.
    for (E e : {E::Ready, E::LoadFailed, E::ShowSucceeded, E::ShowFailed, E::Clicked, E::Opened, E::Closed})
      network->Subscribe(e, this, [this, e](const AdError& err) {
        events.push_back(e);
        codes.push_back(err.code);
      });
    return *network;
  }
  static GameObject* find(const char* name) { return GameObject::Find(name); }

  // Reset in TearDown rather than left to the destructor: members are destroyed in reverse order,
  // so the network would otherwise outlive the fake Android declared after it.
  std::unique_ptr<HouseAdNetwork> network;
  FakeAndroidServices android;
  std::vector<E> events;
  // Gets one entry for each event, next to events. Indexes match only while both are cleared
  // together; tests that clear just events read codes.back().
  std::vector<int> codes;
};

// The wait is bracketed: with 0.5 s to load, nothing has come at 0.45 s and the answer is there by
// 0.55 s.
TEST_F(HouseAds, LoadsAnswerAfterTheirWaitAtTheFillRate) {
  auto& ads = make({.fillRate = 1, .loadSeconds = 0.5});
  ads.LoadInterstitial();
  Engine::RunSeconds(0.45);
  EXPECT_TRUE(events.empty());
  Engine::RunSeconds(0.1);
  EXPECT_EQ(events, std::vector<E>{E::Ready});
  EXPECT_TRUE(ads.IsInterstitialReady());

  auto& never = make({.fillRate = 0, .loadSeconds = 0.5});
  events.clear();
  never.LoadInterstitial();
  Engine::RunSeconds(0.6);
  EXPECT_EQ(events, std::vector<E>{E::LoadFailed});
  EXPECT_EQ(codes.back(), 509);

  // A half rate fills about half, from the network's own draws.
  auto& half = make({.fillRate = 0.5, .seed = 7, .loadSeconds = 0.05});
  events.clear();
  // Four frames must outlast the 0.05 s load, or an answer would slip into the next round and blur
  // the count.
  for (int i = 0; i < 200; ++i) {
    half.LoadInterstitial();
    Engine::RunFrames(4);
    // Showing uses up the ready advert, and closing its card clears the screen, so the next load
    // starts afresh. The extra events this adds do no harm, since only Ready and LoadFailed are
    // counted below.
    if (half.IsInterstitialReady()) half.ShowInterstitial();
    if (content::HouseAdScreen::Instance().cardShown()) content::HouseAdScreen::Instance().CloseCard();
    Engine::RunFrames(1);
  }
  const auto ready = std::count(events.begin(), events.end(), E::Ready);
  // Each of the 200 loads is answered exactly once, by a fill or by a failure.
  EXPECT_EQ(ready + std::count(events.begin(), events.end(), E::LoadFailed), 200);
  // The expected count is 100 with a standard deviation of about 7, so the bounds of 70 and 130
  // lie more than four deviations away. The fixed seed keeps the draws repeatable.
  EXPECT_GT(ready, 70);
  EXPECT_LT(ready, 130);
}

TEST_F(HouseAds, TheCardOpensAtOnceAndItsCloseButtonComesAfterThreeRealSeconds) {
  auto& ads = make({.fillRate = 1, .loadSeconds = 0.1});
  ads.LoadInterstitial();
  Engine::RunSeconds(0.2);
  events.clear();
  ads.ShowInterstitial();
  EXPECT_TRUE(events.empty()) << "events wait for the next frame";
  Engine::RunFrames(1);
  EXPECT_EQ(events, (std::vector<E>{E::Opened, E::ShowSucceeded}));
  EXPECT_FALSE(ads.IsInterstitialReady());
  ASSERT_NE(find(content::HouseAdScreen::kCard), nullptr);
  EXPECT_EQ(ui::UiSystem::ShownPanels().back(), content::HouseAdScreen::kCard);

  // A paused game (time scale 0) still gets its close button on time.
  Time::setTimeScale(0);
  // One frame has already run since the card opened, so this stops just short of 3 s; the 0.2 s
  // further down crosses it.
  Engine::RunSeconds(2.9);
  EXPECT_EQ(find(content::HouseAdScreen::kCardClose), nullptr);
  EXPECT_FALSE(ui::UiSystem::PressByName(content::HouseAdScreen::kCardClose, nullptr));
  Engine::RunSeconds(0.2);
  ASSERT_NE(find(content::HouseAdScreen::kCardClose), nullptr);

  // The action opens the promoted title's store page; the close button ends the advert.
  EXPECT_TRUE(ui::UiSystem::PressByName(content::HouseAdScreen::kCardAction));
  // The action leaves the card open, so the close button still answers afterwards and Closed
  // follows Clicked.
  EXPECT_TRUE(ui::UiSystem::PressByName(content::HouseAdScreen::kCardClose));
  Engine::RunFrames(2);
  EXPECT_EQ(events, (std::vector<E>{E::Opened, E::ShowSucceeded, E::Clicked, E::Closed}));
  // Comparing the whole list also proves that only one page was opened. A new network starts with
  // the first creative, and its package becomes the id in the store address from the settings.
  EXPECT_EQ(android.opened,
            std::vector<std::string>{"https://store.test/details?id=" + HouseAdNetwork::Creatives()[0].package});
  EXPECT_EQ(find(content::HouseAdScreen::kCard), nullptr);
  Time::setTimeScale(1);
}

TEST_F(HouseAds, EveryAdvertPromotesAnotherTitleWithItsOwnPageAndDrawing) {
  std::set<std::string> packages, arts;
  for (const HouseAdCreative& c : HouseAdNetwork::Creatives()) {
    SCOPED_TRACE(c.headline);
    // This compares with the default package id, not the test id that SetUp puts in the current
    // settings.
    EXPECT_NE(c.package, Settings{}.packageId) << "a house advert never promotes the game it runs in";
    EXPECT_EQ(c.headline.find("Rail Rush"), std::string::npos);
    EXPECT_EQ(c.line.find("Rail Rush"), std::string::npos);
    EXPECT_FALSE(c.art.empty());
    packages.insert(c.package);
    arts.insert(c.art);
  }
  // A set drops duplicates, so equal sizes mean that no two creatives share a package or, below, a
  // drawing.
  EXPECT_EQ(packages.size(), HouseAdNetwork::Creatives().size());
  EXPECT_EQ(arts.size(), HouseAdNetwork::Creatives().size());
}

TEST_F(HouseAds, ShowsFailWithNothingLoadedAtTheFailureRateOrWithNoScreen) {
  auto& ads = make({.fillRate = 1, .failureRate = 1, .loadSeconds = 0.1});
  ads.ShowInterstitial();
  ads.LoadInterstitial();
  Engine::RunSeconds(0.2);
  ads.ShowInterstitial();
  Engine::RunFrames(1);
  // The first failure is the show with nothing loaded. The last comes from the failure rate of 1,
  // since an advert was ready by then.
  EXPECT_EQ(events, (std::vector<E>{E::ShowFailed, E::Ready, E::ShowFailed}));
  EXPECT_EQ(find(content::HouseAdScreen::kCard), nullptr);

  auto& unseen = make({.fillRate = 1, .loadSeconds = 0.1});
  // The display is removed after the network is built, so it is looked up at the time of the show.
  // The failure rate is left at its default, under which other tests' shows succeed, so the
  // missing screen is the cause here.
  HouseAdNetwork::SetDisplay(nullptr);
  events.clear();
  unseen.LoadInterstitial();
  Engine::RunSeconds(0.2);
  unseen.ShowInterstitial();
  Engine::RunFrames(1);
  EXPECT_EQ(events, (std::vector<E>{E::Ready, E::ShowFailed}));
}

TEST_F(HouseAds, AHeadlessRunClosesTheCardItself) {
  auto& ads = make({.fillRate = 1, .loadSeconds = 0.1, .autoCloseSeconds = 3.5});
  ads.LoadInterstitial();
  Engine::RunSeconds(0.2);
  ads.ShowInterstitial();
  // The card is still up at 3.4 s and gone by 3.6 s, either side of the 3.5 s limit, with no
  // button pressed.
  Engine::RunSeconds(3.4);
  EXPECT_NE(find(content::HouseAdScreen::kCard), nullptr);
  Engine::RunSeconds(0.2);
  EXPECT_EQ(find(content::HouseAdScreen::kCard), nullptr);
  EXPECT_EQ(events.back(), E::Closed);
}

TEST_F(HouseAds, TheBannerStripSitsAtTheTopUntilDestroyed) {
  auto& ads = make({});
  ads.LoadBanner(BannerSize::Banner, BannerPosition::Top);
  Engine::RunFrames(1);
  GameObject* strip = find(content::HouseAdScreen::kBanner);
  ASSERT_NE(strip, nullptr);
  EXPECT_FLOAT_EQ(strip->GetComponent<ui::RectTransform>()->anchorMin().y, 1.f);
  // A second load replaces it rather than stacking another.
  ads.LoadBanner(BannerSize::Banner, BannerPosition::Top);
  Engine::RunFrames(1);
  int strips = 0;
  // Only strips active in the hierarchy count, so a replaced strip that lingered inactive would
  // not be taken for a second one.
  for (GameObject* o : GameObject::All()) strips += o->name() == content::HouseAdScreen::kBanner && o->activeInHierarchy();
  EXPECT_EQ(strips, 1);
  EXPECT_TRUE(ui::UiSystem::PressByName(content::HouseAdScreen::kBanner));
  EXPECT_EQ(android.opened.size(), 1u);
  ads.DestroyBanner();
  Engine::RunFrames(1);
  EXPECT_EQ(find(content::HouseAdScreen::kBanner), nullptr);
}

TEST_F(HouseAds, TheMakersBridgeLoadsAndShowsItsOwnCardAndLogsEvents) {
  auto& ads = make({.fillRate = 1, .loadSeconds = 0.5});
  Log::StartCapture();
  ads.BridgeCall("Call", {"q"});
  EXPECT_TRUE(Log::CapturedContains("nothing loaded"));
  // The bridge's load takes the same loadSeconds as the SDK's, hence the 0.6 s run before the
  // second call.
  ads.BridgeCall("LoadAds", {});
  Engine::RunSeconds(0.6);
  ads.BridgeCall("Call", {"q"});
  Engine::RunFrames(1);
  EXPECT_NE(find(content::HouseAdScreen::kCard), nullptr);
  EXPECT_TRUE(events.empty()) << "the bridge's advert is not the mediation SDK's";
  ads.BridgeCall("LogEvent", {"visit app from banner"});
  EXPECT_TRUE(Log::CapturedContains("maker's event: visit app from banner"));
  ads.BridgeCall("Nope", {});
  EXPECT_TRUE(Log::CapturedContains("no method \"Nope\""));
  Log::StopCapture();
}

// Plays `minutes` of a player asking for an interstitial every `everySeconds` (loading one first, as
// the game does at the start of each run), closing each card as it shows; returns the times shown.
std::vector<double> askEvery(HouseAdNetwork& ads, double everySeconds, double minutes) {
  std::vector<double> shownAt;
  // t is the nominal start of each round, not a measured time. The show itself comes everySeconds
  // later, the same offset in each round, so differences between entries still give the gaps.
  for (double t = 0; t < minutes * 60; t += everySeconds) {
    ads.LoadInterstitial();
    Engine::RunSeconds(everySeconds);
    // An advert held back by the pacing still reads as ready, so the show may be refused; only
    // cardShown() below tells whether a card really appeared.
    if (ads.IsInterstitialReady()) ads.ShowInterstitial();
    Engine::RunFrames(1);
    if (content::HouseAdScreen::Instance().cardShown()) {
      shownAt.push_back(t);
      content::HouseAdScreen::Instance().CloseCard();
    }
  }
  return shownAt;
}

TEST_F(HouseAds, PacingKeepsAGapBetweenCardsAndAnHourlyCap) {
  struct Case {
    const char* what;
    // The first number is the least gap in seconds, the second the most cards in an hour; 0 turns
    // that limit off.
    InterstitialPacing::Limits limits;
    size_t shownInAnHour;
    double leastGap;
  };
  // A request every 10 s for an hour: 360 asks.
  const Case cases[] = {
      {"no limits: every ask is shown", {0, 0}, 360, 10},
      {"a 120 s gap", {120, 0}, 30, 120},
      {"at most 12 an hour", {0, 12}, 12, 10},
      {"both", {120, 12}, 12, 120},
  };
  for (const Case& c : cases) {
    // Each case starts on a new network with no cards counted. With a 120 s gap the cards fall at
    // 0, 120 and so on to 3480, which makes 30. With both limits the twelfth falls at 1320 and the
    // cap refuses the rest.
    auto& ads = make({.fillRate = 1, .loadSeconds = 0.1, .pacing = c.limits});
    const std::vector<double> shown = askEvery(ads, 10, 60);
    EXPECT_EQ(shown.size(), c.shownInAnHour) << c.what;
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i] - shown[i - 1], c.leastGap - 1e-6) << c.what;
  }
}

TEST_F(HouseAds, TheHourlyCapRollsOverAndTheFirstCardIsNeverHeldBack) {
  auto& ads = make({.fillRate = 1, .loadSeconds = 0.1, .pacing = {0, 3}});
  EXPECT_FALSE(ads.IsInterstitialCapped()) << "nothing shown yet";
  // Six asks are made, at 0 to 50 s; the first three are shown and the cap refuses the others.
  EXPECT_EQ(askEvery(ads, 10, 1).size(), 3u);
  EXPECT_TRUE(ads.IsInterstitialCapped());
  Engine::RunSeconds(InterstitialPacing::kHourSeconds);
  EXPECT_FALSE(ads.IsInterstitialCapped()) << "an hour later the first three have rolled out";
  EXPECT_EQ(askEvery(ads, 10, 1).size(), 3u);
}

TEST_F(HouseAds, APacedShowAnswersAsANoFillAndKeepsTheAdvertForLater) {
  auto& ads = make({.fillRate = 1, .loadSeconds = 0.1, .pacing = {120, 0}});
  // One short round shows one card, which starts the 120 s gap for the rest of the test.
  ASSERT_EQ(askEvery(ads, 1, 1.0 / 60).size(), 1u);
  events.clear();
  codes.clear();
  ads.LoadInterstitial();
  Engine::RunSeconds(0.2);
  ASSERT_TRUE(ads.IsInterstitialReady());
  ads.ShowInterstitial();
  Engine::RunFrames(1);
  EXPECT_FALSE(content::HouseAdScreen::Instance().cardShown());
  EXPECT_EQ(events.back(), E::LoadFailed);
  EXPECT_EQ(codes.back(), 509) << "the same code as a network with nothing to fill";
  EXPECT_TRUE(ads.IsInterstitialReady()) << "the loaded advert waits for a show the pacing allows";

  // Together with the time already run since the card, this passes the gap. No new load is made,
  // so the card shown next is the advert that was kept.
  Engine::RunSeconds(120);
  ads.ShowInterstitial();
  Engine::RunFrames(1);
  EXPECT_TRUE(content::HouseAdScreen::Instance().cardShown());
}

TEST_F(HouseAds, TheMakersAdvertAndTheGamesOwnPanelCountAgainstThePace) {
  auto& ads = make({.fillRate = 1, .loadSeconds = 0.1, .pacing = {120, 0}});
  ads.BridgeCall("LoadAds", {});
  Engine::RunSeconds(0.2);
  ads.BridgeCall("Call", {"q"});
  Engine::RunFrames(1);
  ASSERT_TRUE(content::HouseAdScreen::Instance().cardShown());
  content::HouseAdScreen::Instance().CloseCard();
  EXPECT_TRUE(ads.IsInterstitialCapped()) << "the maker's card started the gap";

  Engine::RunSeconds(121);
  EXPECT_FALSE(ads.IsInterstitialCapped());
  // No card of the network is involved here; the call alone restarts the gap.
  ads.CountFullScreenAdvert();
  EXPECT_TRUE(ads.IsInterstitialCapped()) << "a panel the game put up itself starts the gap too";
  // Loading is not paced, only showing, so the advert is ready and the refusal below can come only
  // from the gap.
  ads.BridgeCall("LoadAds", {});
  Engine::RunSeconds(0.2);
  Log::StartCapture();
  ads.BridgeCall("Call", {"q"});
  Engine::RunFrames(1);
  EXPECT_FALSE(content::HouseAdScreen::Instance().cardShown());
  EXPECT_TRUE(Log::CapturedContains("maker's advert: paced"));
  Log::StopCapture();
}

}  // namespace
}  // namespace rr::test
