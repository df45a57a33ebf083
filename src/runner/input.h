#pragma once
// A quick double tap puts the runner on a hoverboard from stock.
#include "platform/engine/Component.h"

namespace game {

class input : public rr::Component {
 public:
  void Update() override;
  void getinputitemvan();
  rr::Routine inthevanite();
  rr::Routine delayclicagain();

  float delaytimerforitemvan = 0;  // the double tap's clock: scaled time while the run is live
  int alow = 0;                    // the first tap's press was seen
  int alow1 = 0;                   // the first tap's release was seen
  float lasttimer = 0;             // clock at the first tap's press
  float secontme = 0;              // clock at the second tap's press
};

}  // namespace game
