#pragma once
// A menu's play button that leads to the play scene: it has an advert loaded while the menu shows
// and shows it on the way out. On the game scene's own menu, which is where runs are played, it
// notes the tap and leaves the run to start where it is.
#include "platform/engine/Component.h"

namespace game {

class MainMenuScript : public rr::Component {
 public:
  static constexpr int kPlayScene = 2;
  // Where the button leads while the build has no play scene of its own: the game scene, which
  // holds the menu and the runs.
  static constexpr int kGameScene = 1;

  void Start() override;
  void PlayBtn();
};

}  // namespace game
