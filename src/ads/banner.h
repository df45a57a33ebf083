#pragma once
// Put on a scene object, it keeps a banner up for as long as the object lives.
#include "platform/engine/Component.h"

namespace game {

class banner : public rr::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
