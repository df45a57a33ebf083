#pragma once
// The power-up flags that the whole game reads: which power-up the runner has right now. The
// component clears them when the game scene is built and when the revive offer opens.
#include "platform/engine/Component.h"

namespace game {

class Manageritem : public rr::Component {
 public:
  ~Manageritem() override;

  // --- Power-up flags (read by the runner, the input and the camera; set by the power-ups) ---
  static bool giay;             // super sneakers worn
  static bool x2coin;           // double coins active
  static bool hutcoin;          // coin magnet active
  static bool baycoin;          // short jetpack flying
  static bool baylongcoin;      // long jetpack flying
  static bool van;              // hoverboard ridden
  static bool box;              // a mystery box was picked up and not yet opened
  static bool usingbayitembuy;  // the long flight came from a bought head start

  static Manageritem* mngitem;  // the scene's instance

  void Awake() override;

  // Every power-up ends; a mystery box picked up in this run is still to be opened.
  void DeleteAllItemWendie();
};

}  // namespace game
