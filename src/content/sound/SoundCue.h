#pragma once
// Plays one of the sound manager's sounds each time its object is shown (the mystery box's prize
// line), under the sound setting as every effect.
#include "audio/Soundmanager.h"
#include "platform/engine/Component.h"

namespace content {

class SoundCue : public rr::Component {
 public:
  using Play = void (game::Soundmanager::*)();
  Play play = &game::Soundmanager::Getitemplay;

  void OnEnable() override;
};

}  // namespace content
