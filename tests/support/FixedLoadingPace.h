#pragma once
// For tests that time the loading screens' fixed waits (loading_pace "spec"): sets that pace for
// the scope's life and puts the settings back after.
#include "platform/settings/Settings.h"

namespace rr::test {

class FixedLoadingPace {
 public:
  FixedLoadingPace() : saved_(Settings::Current()) {
    Settings fixed = saved_;
    fixed.loadingPace = "spec";
    Settings::SetCurrent(fixed);
  }
  ~FixedLoadingPace() { Settings::SetCurrent(saved_); }
  FixedLoadingPace(const FixedLoadingPace&) = delete;
  FixedLoadingPace& operator=(const FixedLoadingPace&) = delete;

 private:
  Settings saved_;
};

}  // namespace rr::test
