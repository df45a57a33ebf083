#pragma once
// The run manager: the flow of play, the in-run HUD and the power-up meters.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Slider.h"

namespace game {

class UImanager : public rr::Component {
 public:
  ~UImanager() override;

  // --- The run's shared state (the runner writes the score; the input reads getvan) ---
  static UImanager* uimanager;  // the scene's run manager
  static int coinmuving;        // score of the current run, rewritten by the runner every frame
  static int coin;              // coins collected in the current run
  static bool getvan;           // a double tap may put the runner on a hoverboard

  // --- The hoverboard meter ---
  static constexpr int kHoverboardSteps = 300;  // steps of 0.1 s: 30 s on the board at every level
  rr::Ref<rr::ui::Slider> timeriteam;           // content: the meter
  rr::Ref<rr::GameObject> panelslidervan;       // content: its panel
  bool alowdelay = true;  // the meter ends the ride on the runner when it runs out

  // Runs the hoverboard ride for its 30 s (the arguments are the caller's and not needed: every
  // board lasts as long).
  rr::Routine delayslideritem(int value, std::string nameitem);

 private:
  void showHoverboardMeter(bool visible);
};

}  // namespace game
