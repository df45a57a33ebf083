#pragma once
// Asks the maker's bridge for its own advert when created, and shows it 3 s later.
#include "ads/crosspromo.h"
#include "platform/engine/Component.h"

namespace game {

class crosspromostart : public rr::Component {
 public:
  crosspromo cross;

  static constexpr double kShowDelay = 3.0;

  void Awake() override;
  void showAd();

 private:
  rr::Routine showLater();
};

}  // namespace game
