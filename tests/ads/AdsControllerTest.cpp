// The advert requests as the rest of the game sends them: loads, shows with their retry and their
// cross-promotion fallback, banners, and the wrapper's event lines.
#include <gtest/gtest.h>

#include "ads/AdsConfig.h"
#include "ads/Monotization.h"
#include "ads/N_IronSorce_Banner.h"
#include "ads/NetworkFactory.h"
#include "ads/banner.h"
#include "ads/AdsFixture.h"
#include "platform/engine/Prefab.h"

namespace game::test {
namespace {

using Load = rr::FakeAdMediationSdk::LoadAnswer;
using Show = rr::FakeAdMediationSdk::ShowAnswer;

// Each test gets a scene with a canvas and an object named "AdsController" carrying the component,
// on top of the scripted services from the base fixture. Requests go in through the static calls
// of Monotization, and the name matters because a request looks its receiver up by it, as the last
// scene test shows. Results are read from the fake network, the reported social events and the
// captured log, with game time moved by hand through frames() and seconds().
class Ads : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    canvas();
    rr::GameObject& o = rr::GameObject::Create("AdsController");
    controller = &o.AddComponent<AdsController>();
    // A stand-in panel: the test only needs to see copies of it appear under the canvas.
    controller->crosspromo = rr::Prefab{"promo", [](rr::GameObject& g) { g.setName("promo"); }};
  }
  N_IronSorce& ads() { return *N_IronSorce::Instance(); }
  // Adds 1 for each direct child of the canvas named "promo" and 0 for the rest. The canvas is
  // dereferenced without a check, so it must exist by then; SetUp builds it first.
  size_t promos() const {
    size_t n = 0;
    for (rr::Transform* t : rr::GameObject::Find("Canvas")->transform().children())
      n += t->gameObject().name() == "promo";
    return n;
  }
  // Owned by its game object. Once a test destroys that object, this pointer must not be used
  // again.
  AdsController* controller = nullptr;
};

TEST_F(Ads, TheControllerStartsTheSdkWithTheConfiguredKeyAndSubscribesOnce) {
  ASSERT_FALSE(sdk.appKeys.empty());
  EXPECT_EQ(sdk.appKeys.back(), "5e1f7c2b");
  // A banner initialises again; the handlers stay subscribed once each.
  Monotization::ShowBannerAd();
  // Seven is Ready plus the six events in the table of
  // EveryEventWritesItsLineAndOnlyReadyAndLoadFailedChangeState. A second round of subscribing
  // would raise the count, and the Ready line below would be logged twice.
  EXPECT_EQ(sdk.subscriptions(), 7u);
  sdk.Send(rr::InterstitialEvent::Ready);
  frames(1);
  EXPECT_EQ(logged("I got InterstitialAdReadyEvent"), 1u);
  EXPECT_TRUE(ads().hasad);
  EXPECT_NE(AdsController::Reporting, nullptr);
  EXPECT_GE(social.initCalls + social.activations, 1);
}

TEST_F(Ads, LoadWhileAnAdIsReadyChangesNothing) {
  Monotization::LoadAds();
  frames(1);
  ASSERT_TRUE(ads().hasad);
  EXPECT_EQ(sdk.loads, 1);
  ads().errorcode = -1;  // left from an earlier failure: a skipped load must not clear it
  Monotization::LoadAds();
  frames(1);
  EXPECT_EQ(sdk.loads, 1);
  EXPECT_EQ(ads().errorcode, -1);
  EXPECT_TRUE(ads().hasad);
  // Each request is still reported.
  EXPECT_EQ(std::count(social.events.begin(), social.events.end(), "loadAd"), 2);
}

TEST_F(Ads, AShowWithNothingReadyTriesOnce5SecondsLaterAndEachShowWaitsOnItsOwn) {
  // The load gets no answer by itself, so the test chooses the moment when Ready arrives.
  sdk.onLoad = Load::Silent;
  Monotization::LoadAds();
  Monotization::ShowAds();  // wait 1: ends at 5 s
  seconds(2);
  Monotization::ShowAds();  // wait 2: ends at 7 s
  seconds(1);
  sdk.Send(rr::InterstitialEvent::Ready);  // the load answers at 3 s
  // 2 + 1 + 1.9 puts the clock at 4.9 s, just short of the first wait's end at 5 s. The next 0.2 s
  // passes it, and the last 3 s reach 8.1 s, beyond the second wait's end at 7 s.
  seconds(1.9);
  EXPECT_EQ(sdk.shows, 0) << "nothing is shown before the first wait ends";
  seconds(0.2);
  EXPECT_EQ(sdk.shows, 1);
  EXPECT_FALSE(ads().hasad);
  // The second wait ends with nothing ready: it shows nothing, and loads nothing.
  seconds(3);
  EXPECT_EQ(sdk.shows, 1);
  EXPECT_EQ(sdk.loads, 1);
  EXPECT_EQ(controller->runningRoutines(), 0u);
  // Both requests are reported although only one advert was shown.
  EXPECT_EQ(std::count(social.events.begin(), social.events.end(), "displayad"), 2);
}

TEST_F(Ads, AWaitThatFindsNothingReadyShowsNothing) {
  sdk.onLoad = Load::Silent;
  Monotization::LoadAds();
  Monotization::ShowAds();
  seconds(6);
  // No load has failed here, so the end of the wait does not bring up the cross-promotion either.
  EXPECT_EQ(sdk.shows, 0);
  EXPECT_EQ(promos(), 0u);
}

TEST_F(Ads, AfterAFailedLoadEveryShowPutsUpTheCrossPromotionUntilANewLoad) {
  sdk.onLoad = Load::Fail;
  Monotization::LoadAds();
  frames(1);
  ASSERT_TRUE(ads().hasError());
  // The log line carries the network's own code, 509, while the wrapper's errorcode becomes -1
  // whatever that code was.
  EXPECT_EQ(logged("I got InterstitialAdLoadFailedEvent, code: 509, description : No fill"), 1u);
  Monotization::ShowAds();
  Monotization::ShowAds();
  frames(1);
  EXPECT_EQ(promos(), 2u);
  // The fallback goes up without the 5 s wait, so no routine is left behind.
  EXPECT_EQ(controller->runningRoutines(), 0u);
  EXPECT_EQ(sdk.shows, 0);

  // The next load clears the error: a show now waits for it instead.
  sdk.onLoad = Load::Silent;
  Monotization::LoadAds();
  EXPECT_EQ(ads().errorcode, 0);
  Monotization::ShowAds();
  frames(1);
  // Still the two panels from before; the one running routine is the new show's wait.
  EXPECT_EQ(promos(), 2u);
  EXPECT_EQ(controller->runningRoutines(), 1u);
}

TEST_F(Ads, TheCrossPromotionFallbackKeepsTheNetworksPace) {
  sdk.onLoad = Load::Fail;
  Monotization::LoadAds();
  frames(1);
  sdk.capped = true;
  Monotization::ShowAds();
  frames(1);
  EXPECT_EQ(promos(), 0u) << "a capped network holds the house's panel back too";
  EXPECT_EQ(sdk.fullScreenCounted, 0);
  // No new load was made, so the error stands and the next show takes the fallback path again.
  sdk.capped = false;
  Monotization::ShowAds();
  frames(1);
  EXPECT_EQ(promos(), 1u);
  EXPECT_EQ(sdk.fullScreenCounted, 1) << "the panel counts against the network's limits";
}

TEST_F(Ads, ShowingClearsTheReadyFlagEvenWhenTheNetworkThenFailsToShow) {
  Monotization::LoadAds();
  frames(1);
  sdk.onShow = Show::Fail;
  Monotization::ShowAds();
  // Checked before any frame runs: the flag falls in the show call itself, not when the network
  // answers.
  EXPECT_FALSE(ads().hasad);
  frames(1);
  EXPECT_EQ(logged("I got InterstitialAdShowFailedEvent, code :  520, description : Show failed"), 1u);
  EXPECT_FALSE(ads().hasad);
  // A failed show leaves errorcode at 0. That value decides the next show's path: 0 with nothing
  // ready means wait, a failed load means cross-promotion.
  EXPECT_EQ(ads().errorcode, 0);
  // Nothing ready and no failed load: the next show waits, it does not fall back.
  Monotization::ShowAds();
  frames(1);
  EXPECT_EQ(promos(), 0u);
}

TEST_F(Ads, EveryEventWritesItsLineAndOnlyReadyAndLoadFailedChangeState) {
  using E = rr::InterstitialEvent;
  struct Case {
    E event;
    rr::AdError error;
    const char* line;
  };
  // LoadFailed has to stay last: its -1 remains in errorcode, so a case after it would not find
  // the 0 it expects.
  const Case cases[] = {
      {E::ShowSucceeded, {}, "N_IronSorce: I got InterstitialAdShowSucceededEvent"},
      {E::Clicked, {}, "N_IronSorce: I got InterstitialAdClickedEvent"},
      {E::Opened, {}, "N_IronSorce: I got InterstitialAdOpenedEvent"},
      {E::Closed, {}, "N_IronSorce: I got InterstitialAdClosedEvent"},
      {E::ShowFailed, {7, "busy"}, "N_IronSorce: I got InterstitialAdShowFailedEvent, code :  7, description : busy"},
      {E::LoadFailed, {-3, "no net"}, "N_IronSorce: I got InterstitialAdLoadFailedEvent, code: -3, description : no net"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    rr::Log::StartCapture();
    sdk.Send(c.event, c.error);
    frames(1);
    // The capture restarts for each case, so one event must write exactly one line.
    ASSERT_EQ(rr::Log::Captured().size(), 1u);
    EXPECT_EQ(rr::Log::Captured()[0], c.line);
    EXPECT_FALSE(ads().hasad);
    EXPECT_EQ(ads().errorcode, c.event == E::LoadFailed ? -1 : 0);
  }
  // The rewarded handler is there, but nothing subscribes it.
  rr::Log::StartCapture();
  sdk.Send(E::Rewarded);
  frames(1);
  EXPECT_TRUE(rr::Log::Captured().empty());
  ads().InterstitialAdRewardedEvent();
  EXPECT_TRUE(rr::Log::CapturedContains("N_IronSorce: I got InterstitialAdRewardedEvent"));
}

TEST_F(Ads, BannersFollowTheRequestsAndTheBannerComponentsLife) {
  Monotization::ShowBannerAd();
  ASSERT_EQ(sdk.bannerLoads.size(), 1u);
  EXPECT_EQ(sdk.bannerLoads[0].size, rr::BannerSize::Banner);
  EXPECT_EQ(sdk.bannerLoads[0].position, rr::BannerPosition::Top);
  Monotization::HideBannerAd();
  EXPECT_FALSE(sdk.bannerShown);

  rr::GameObject& scene = rr::GameObject::Create("loading");
  scene.AddComponent<banner>();
  EXPECT_TRUE(sdk.bannerShown);
  rr::Engine::Destroy(&scene);
  frames(1);
  EXPECT_FALSE(sdk.bannerShown);
  // One for the explicit hide and one for the end of the banner component's object.
  EXPECT_EQ(sdk.bannerDestroys, 2);
}

TEST_F(Ads, WithoutTheReceiverARequestIsLoggedAndDropped) {
  // The object is gone after the next frame, so the lookup by name finds no receiver and each of
  // the two requests logs its own line.
  rr::Engine::Destroy(&controller->gameObject());
  frames(1);
  Monotization::ShowAds();
  Monotization::LoadAds();
  EXPECT_EQ(logged("no object named \"AdsController\""), 2u);
  EXPECT_EQ(sdk.loads, 0);
}

TEST(AdsNetworks, EveryKindIsServedByTheOneWrapperAndTheListKeepsItsOrder) {
  for (NetworkType t : {NetworkType::Plenwick, NetworkType::Orgy, NetworkType::Ironsorce})
    EXPECT_EQ(NetworkFactory::Network(t, nullptr), N_IronSorce::Instance());
  const std::vector<NetworkType> expected = {NetworkType::Facebook, NetworkType::HostAd,     NetworkType::Ironsorce,
                                             NetworkType::AppLovin, NetworkType::ChartBoost, NetworkType::Plenwick};
  EXPECT_EQ(AdsConfig::NetWorks(), expected);
  // Pins the number itself, so a change to the enumerator's value fails here even if the list
  // above still matches.
  EXPECT_EQ(static_cast<int>(NetworkType::Ironsorce), 6);
}

}  // namespace
}  // namespace game::test
