/*
 * Switches off an object tagged "hidecoin" when it enters the trigger; other tags are ignored.
 */
#include "track/HidecoinEffct.h"

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"

namespace game {

void HidecoinEffct::OnTriggerEnter(rr::Collider& other) {
  rr::GameObject& o = other.gameObject();
  if (o.CompareTag("hidecoin")) o.SetActive(false);
}

}  // namespace game
