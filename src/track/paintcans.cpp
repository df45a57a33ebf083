/*
 * Switches the spray by the other object's name alone; entries are not counted, so the first exit
 * hides it.
 */
#include "track/paintcans.h"

#include "platform/engine/Collider.h"

namespace game {

void paintcans::OnTriggerEnter(rr::Collider& other) {
  if (other.gameObject().name() == "pain")
    if (rr::GameObject* spray = PHUN.get()) spray->SetActive(true);
}

void paintcans::OnTriggerExit(rr::Collider& other) {
  if (other.gameObject().name() == "pain")
    if (rr::GameObject* spray = PHUN.get()) spray->SetActive(false);
}

}  // namespace game
