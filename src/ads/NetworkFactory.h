#pragma once
// Gives the interstitial network for a kind. Every kind is served by the one mediation wrapper.
#include "ads/IAds.h"
#include "ads/NetworkType.h"

namespace rr {
class GameObject;
}

namespace game {

class NetworkFactory {
 public:
  static IAds* Network(NetworkType type, rr::GameObject* gameObject);
};

}  // namespace game
