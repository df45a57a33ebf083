/*
 * Simulates an ad network locally: a load is a timer that ends in a seeded random fill or no-fill,
 * and adverts appear through the display set with SetDisplay. Loads only start timers, Update runs
 * them down, and a show uses up a ready flag. The mediated interstitial and the bridge's advert
 * each have their own timer and flag but share the card, the pacing and the rotation of creatives.
 * Only the mediated one posts events. A negative timer means idle.
 */
#include "platform/ads/HouseAdNetwork.h"

#include "platform/android/AndroidServices.h"
#include "platform/engine/Log.h"

namespace rr {

namespace {

// Not owned, and shared by every network in the process. It may be null, so test it before use.
HouseAdDisplay* g_display = nullptr;

// Codes as mediation networks give them, so the log reads the same.
constexpr int kNoFill = 509;
constexpr int kShowFailed = 520;

// A tap on an advert opens the promoted title's page in the store.
void openStorePage(const std::string& package) {
  const std::string url = AndroidServices::StorePageUrl(package);
  if (!url.empty()) AndroidServices::Current().OpenUrl(url);
}

}  // namespace

HouseAdNetwork::HouseAdNetwork(Options options)
    : options_(options), pacing_(options.pacing), rng_(options.seed), self_(std::make_shared<HouseAdNetwork*>(this)) {}

// The shared cell is nulled first, so a card callback that runs during HideBanner finds no
// network; once self_ is freed, the weak pointers held by callbacks expire.
HouseAdNetwork::~HouseAdNetwork() {
  *self_ = nullptr;
  if (g_display && bannerShown_) g_display->HideBanner();
}

void HouseAdNetwork::SetDisplay(HouseAdDisplay* display) { g_display = display; }
HouseAdDisplay* HouseAdNetwork::display() { return g_display; }

const std::vector<HouseAdCreative>& HouseAdNetwork::Creatives() {
  // The studio's other titles.
  static const std::vector<HouseAdCreative> creatives = {
      {"Harbour Hop", "Hop from boat to boat before the tide turns", "Get it free", 0.56f, "harbour",
       "com.railrush.harbourhop"},
      {"Kite Skies", "Steer your kite through the clouds and catch the wind", "Fly now", 0.6f, "kites",
       "com.railrush.kiteskies"},
      {"Mini Golf Isles", "Eighteen tiny islands, one hole in one", "Play free", 0.3f, "golf",
       "com.railrush.golfisles"},
      {"Bubble Bakery", "Bake, frost and serve before the bell rings", "Start baking", 0.93f, "bakery",
       "com.railrush.bubblebakery"},
  };
  return creatives;
}

// Chances of 0 or 1 consume no random number, so they leave the seeded sequence where it was. A
// chance of 0.25 succeeds when the number drawn is below 0.25.
bool HouseAdNetwork::draw(double chance) {
  if (chance >= 1) return true;
  if (chance <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(rng_) < chance;
}

const HouseAdCreative& HouseAdNetwork::nextCreative() {
  const auto& all = Creatives();
  // Wraps round the four creatives: a counter of 5 gives index 1. The counter moves on even if the
  // display then refuses the card.
  const HouseAdCreative& c = all[creative_ % all.size()];
  ++creative_;
  return c;
}

void HouseAdNetwork::Init(std::string_view appKey) {
  if (initialized_) return;
  initialized_ = true;
  Log::Info(std::string("house ads: started") + (appKey.empty() ? " without an app key" : ""));
}

void HouseAdNetwork::LoadInterstitial() {
  // A request made during a running load is absorbed, and both are answered by one event.
  if (loadLeft_ < 0) loadLeft_ = options_.loadSeconds;
}

void HouseAdNetwork::Update(double realSeconds) {
  pacing_.Advance(realSeconds);
  if (loadLeft_ >= 0) {
    loadLeft_ -= realSeconds;
    // With a load time of 1 second and frames of 0.4, the remainder goes 0.6, 0.2, -0.2, so the
    // third frame finishes the load. A load time of 0 finishes at the next Update.
    if (loadLeft_ <= 0) {
      loadLeft_ = -1;
      if (draw(options_.fillRate)) {
        ready_ = true;
        Post(InterstitialEvent::Ready);
      } else {
        Post(InterstitialEvent::LoadFailed, {kNoFill, "No fill: no house ad for this request"});
      }
    }
  }
  if (bridgeLoadLeft_ >= 0) {
    bridgeLoadLeft_ -= realSeconds;
    if (bridgeLoadLeft_ <= 0) {
      bridgeLoadLeft_ = -1;
      bridgeReady_ = draw(options_.fillRate);
      Log::Info(bridgeReady_ ? "maker's advert: loaded" : "maker's advert: no fill");
    }
  }
  // The card can vanish without its closed callback running; a stale flag would block every later
  // show.
  if (cardUp_ && (!g_display || !g_display->cardShown())) cardUp_ = false;
  if (autoCloseLeft_ >= 0 && cardUp_) {
    autoCloseLeft_ -= realSeconds;
    if (autoCloseLeft_ <= 0 && g_display) {
      // Reset before the call, since CloseCard may run the closed callback at once and the next
      // frame must not ask again.
      autoCloseLeft_ = -1;
      g_display->CloseCard();
    }
  }
}

void HouseAdNetwork::ShowInterstitial() {
  if (!ready_) {
    Post(InterstitialEvent::ShowFailed, {kShowFailed, "Show called with no ad loaded"});
    return;
  }
  if (!pacing_.Allows()) {
    // As a capped placement does: no fill for now, and the loaded advert waits for a later show.
    Post(InterstitialEvent::LoadFailed, {kNoFill, "No fill: interstitials are paced (" + pacing_.Reason() + ")"});
    return;
  }
  // From here the loaded advert is used up even if the show fails, so another load is needed. The
  // failure draw comes last in the test, so a missing display or a card already up costs no random
  // number.
  ready_ = false;
  if (!g_display || cardUp_ || draw(options_.failureRate)) {
    Post(InterstitialEvent::ShowFailed,
         {kShowFailed, !g_display ? "Nothing to show the house ad on" : cardUp_ ? "An ad is already showing"
                                                                                : "The house ad could not be shown"});
    return;
  }
  showCard(true);
}

// Callers must have checked that g_display is set and the pacing allows a card. The mediated flag
// decides whether the card's events are posted.
void HouseAdNetwork::showCard(bool mediated) {
  std::weak_ptr<HouseAdNetwork*> self = self_;
  const HouseAdCreative& creative = nextCreative();
  // The package name is copied into the callback, so a tap still opens the store page after the
  // network is gone.
  auto clicked = [self, mediated, package = creative.package] {
    auto s = self.lock();
    if (s && *s && mediated) (*s)->Post(InterstitialEvent::Clicked);
    openStorePage(package);
  };
  auto closed = [self, mediated] {
    auto s = self.lock();
    if (!s || !*s) return;
    (*s)->cardUp_ = false;
    (*s)->autoCloseLeft_ = -1;
    if (mediated) (*s)->Post(InterstitialEvent::Closed);
  };
  // A refused card returns before Count, so it does not use up any of the pacing allowance.
  if (!g_display->ShowCard(creative, clicked, closed)) {
    if (mediated) Post(InterstitialEvent::ShowFailed, {kShowFailed, "The house ad could not be shown"});
    return;
  }
  cardUp_ = true;
  pacing_.Count();
  // Zero has to become -1 here: Update treats 0 as a running timer and would close the card on its
  // next pass.
  autoCloseLeft_ = options_.autoCloseSeconds > 0 ? options_.autoCloseSeconds : -1;
  if (mediated) {
    Post(InterstitialEvent::Opened);
    Post(InterstitialEvent::ShowSucceeded);
  }
}

void HouseAdNetwork::LoadBanner(BannerSize, BannerPosition position) {
  // Set even without a display; the requested size is ignored.
  bannerShown_ = true;
  if (!g_display) return;
  const HouseAdCreative& creative = nextCreative();
  g_display->ShowBanner(creative, position, [package = creative.package] { openStorePage(package); });
}

void HouseAdNetwork::DestroyBanner() {
  bannerShown_ = false;
  if (g_display) g_display->HideBanner();
}

void HouseAdNetwork::BridgeCall(std::string_view method, const std::vector<std::string>& args) {
  if (method == "LoadAds") {
    // Unlike LoadInterstitial, this also ignores the request while a loaded advert is waiting.
    if (bridgeLoadLeft_ < 0 && !bridgeReady_) bridgeLoadLeft_ = options_.loadSeconds;
  } else if (method == "Call") {
    if (!bridgeReady_) {
      Log::Info("maker's advert: nothing loaded to show");
      return;
    }
    // Returns with bridgeReady_ still set, so the advert stays available for a later call, as it
    // does when paced.
    if (!g_display || cardUp_) return;
    if (!pacing_.Allows()) {
      Log::Info("maker's advert: paced (" + pacing_.Reason() + ")");
      return;
    }
    bridgeReady_ = false;
    showCard(false);
  } else if (method == "LogEvent") {
    Log::Info("maker's event: " + (args.empty() ? std::string() : args.front()));
  } else {
    Log::Warning("maker's bridge: no method \"" + std::string(method) + "\"");
  }
}

}  // namespace rr
