/*
 * Requests the bridge's advert on Awake and leaves displaying it to a delayed routine.
 */
#include "ads/crosspromostart.h"

namespace game {

void crosspromostart::Awake() {
  cross.LoadAdsInters();
  StartRoutine(showLater());
}

rr::Routine crosspromostart::showLater() {
  co_await rr::Wait(kShowDelay);
  showAd();
}

void crosspromostart::showAd() { cross.DisplayAds(); }

}  // namespace game
