/*
 * Turns a step number into a wait: a fixed duration, or the time left until a deadline counted
 * from construction.
 */
#include "ui/LoadingPace.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/settings/Settings.h"

namespace game {

LoadingPace::LoadingPace(int steps, double fixedStep, double minimum)
    : fixed_(Fixed()), steps_(std::max(steps, 1)), fixedStep_(fixedStep), minimum_(minimum),
      start_(rr::Time::time()) {}

bool LoadingPace::Fixed() { return rr::Settings::Current().fixedLoadingPace(); }

LoadingPace::Step LoadingPace::Before(int step) const {
  if (fixed_) return {false, rr::Wait(fixedStep_)};
  // With 3 steps and a 0.3 s minimum, step 2 is due 0.2 s after start_, however late step 1 ran.
  const double left = start_ + minimum_ * static_cast<double>(step) / static_cast<double>(steps_) - rr::Time::time();
  return {left <= 0, rr::Wait(left)};
}

}  // namespace game
