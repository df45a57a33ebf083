#include "track/GoddCPUshow.h"

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "runner/Powerup.h"
#include "track/goodCPU.h"

namespace game {

void GoddCPUshow::OnTriggerEnter(rr::Collider& other) {
  rr::GameObject& o = other.gameObject();
  if (!PowerupByTag(o.tag())) return;
  for (rr::Transform* child : o.transform().children()) child->gameObject().SetActive(true);
}

// Double coins are left to the main volume's despawn: this one lets them be.
void GoddCPUshow::OnTriggerExit(rr::Collider& other) {
  rr::GameObject& o = other.gameObject();
  if (goodCPU::isItemTag(o.tag())) rr::Destroy(&o);
}

}  // namespace game
