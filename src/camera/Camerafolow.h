#pragma once
// The camera behind the runner: it turns toward the look-at point and carries the camera effects.
#include "platform/engine/Component.h"

namespace game {

class Camerafolow : public rr::Component {
 public:
  ~Camerafolow() override;

  static Camerafolow* camfolowplayer;  // the scene's camera

  void Awake() override;

  // Asked for by a lane change; the camera follows lanes through the rig's easing, so these only
  // take their time.
  rr::Routine delaytofolowleft();
  rr::Routine delaytofolowright();

  bool alowcall = true;  // a dip may start
};

}  // namespace game
