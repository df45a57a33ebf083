/*
 * Both limits are measured against now_, a clock that moves only when Advance is given a positive
 * step. Count records an advert at the current time without checking the limits, so callers ask
 * Allows first. Allows and Reason both rest on SecondsUntilAllowed, the longer of the two waits.
 */
#include "platform/ads/InterstitialPacing.h"

#include <algorithm>
#include <cmath>

namespace rr {

void InterstitialPacing::Advance(double realSeconds) {
  if (realSeconds > 0) now_ += realSeconds;
  forgetOlderThanAnHour();
}

void InterstitialPacing::forgetOlderThanAnHour() {
  while (!shown_.empty() && now_ - shown_.front() >= kHourSeconds) shown_.pop_front();
}

double InterstitialPacing::SecondsUntilAllowed() const {
  double wait = 0;
  if (limits_.minGapSeconds > 0 && lastShown_ >= 0) wait = std::max(wait, lastShown_ + limits_.minGapSeconds - now_);
  // Count trims the list to the cap, so this picks the oldest entry: with a cap of 3, adverts at
  // 100, 900 and 2000 and now 2500, the wait is 100 + 3600 - 2500 = 1200 s.
  if (limits_.maxPerHour > 0 && shown_.size() >= static_cast<size_t>(limits_.maxPerHour))
    wait = std::max(wait, shown_[shown_.size() - limits_.maxPerHour] + kHourSeconds - now_);
  return wait;
}

void InterstitialPacing::Count() {
  lastShown_ = now_;
  // Only the hour's cap reads the list: without one it need not grow.
  if (limits_.maxPerHour <= 0) return;
  shown_.push_back(now_);
  while (shown_.size() > static_cast<size_t>(limits_.maxPerHour)) shown_.pop_front();
}

std::string InterstitialPacing::Reason() const {
  const bool hourFull = limits_.maxPerHour > 0 && shown_.size() >= static_cast<size_t>(limits_.maxPerHour);
  const long wait = static_cast<long>(std::ceil(SecondsUntilAllowed()));
  return std::string(hourFull ? "the hour's cap is reached" : "too soon after the last advert") + ", next in " +
         std::to_string(wait) + " s";
}

}  // namespace rr
