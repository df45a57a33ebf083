#pragma once
// The run manager: the flow of play and the in-run HUD.
#include "platform/engine/Component.h"

namespace game {

class UImanager : public rr::Component {
 public:
  ~UImanager() override;

  // --- The run's shared state (the runner writes the score; the input reads getvan) ---
  static UImanager* uimanager;  // the scene's run manager
  static int coinmuving;        // score of the current run, rewritten by the runner every frame
  static int coin;              // coins collected in the current run
  static bool getvan;           // a double tap may put the runner on a hoverboard
};

}  // namespace game
