#pragma once
// A component that is on only while its object is in view of the camera.
#include "platform/engine/Component.h"

namespace game {

class Showhide : public rr::Component {
 public:
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};

}  // namespace game
