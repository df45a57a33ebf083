#pragma once
// A picture of the character the player runs with, made again each time it is shown (the player may
// have picked another in the shop since).
#include "platform/engine/Component.h"

namespace content {

class SelectedCharacterPicture : public rr::Component {
 public:
  void OnEnable() override;
};

}  // namespace content
