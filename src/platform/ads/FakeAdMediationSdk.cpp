/*
 * Answers each load or show by queueing the scripted events at once, and keeps a ready flag that a
 * filled load sets and a show clears.
 */
#include "platform/ads/FakeAdMediationSdk.h"

namespace rr {

void FakeAdMediationSdk::LoadInterstitial() {
  ++loads;
  switch (onLoad) {
    case LoadAnswer::Ready:
      ready_ = true;
      Post(InterstitialEvent::Ready);
      break;
    case LoadAnswer::Fail:
      Post(InterstitialEvent::LoadFailed, {509, "No fill"});
      break;
    case LoadAnswer::Silent:
      break;
  }
}

void FakeAdMediationSdk::ShowInterstitial() {
  ++shows;
  // The ad is used up even when the show fails; the old flag picks the error text.
  const bool had = ready_;
  ready_ = false;
  if (!had || onShow == ShowAnswer::Fail) {
    Post(InterstitialEvent::ShowFailed, {520, had ? "Show failed" : "No ads to show"});
    return;
  }
  Post(InterstitialEvent::Opened);
  Post(InterstitialEvent::ShowSucceeded);
  Post(InterstitialEvent::Closed);
}

void FakeAdMediationSdk::Send(InterstitialEvent event, AdError error) {
  // Readiness changes now, before the handlers hear of it.
  if (event == InterstitialEvent::Ready) ready_ = true;
  Post(event, std::move(error));
}

}  // namespace rr
