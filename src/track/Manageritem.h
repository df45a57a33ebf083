#pragma once
// The power-up flags that the whole game reads: which power-up the runner has right now.
#include "platform/engine/Component.h"

namespace game {

class Manageritem : public rr::Component {
 public:
  // --- Power-up flags (read by the runner, the input and the camera; set by the power-ups) ---
  static bool giay;             // super sneakers worn
  static bool x2coin;           // double coins active
  static bool hutcoin;          // coin magnet active
  static bool baycoin;          // short jetpack flying
  static bool baylongcoin;      // long jetpack flying
  static bool van;              // hoverboard ridden
  static bool box;              // a mystery box was picked up and not yet opened
  static bool usingbayitembuy;  // the long flight came from a bought head start
};

}  // namespace game
