/*
 * Adds up frame time and flips the child "cd" whenever half a second has passed.
 */
#include "track/Cotdien.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace game {

void Cotdien::Awake() {
  if (rr::Transform* lamp = transform().Find("cd")) Child = &lamp->gameObject();
}

void Cotdien::Update() {
  time += rr::Time::deltaTime();
  if (time >= 0.5f) OnOFF();
}

void Cotdien::OnOFF() {
  const bool wasOn = onoff;
  onoff = !onoff;
  // The lamp gets the old flag, so it is dark while onoff is true.
  if (rr::GameObject* lamp = Child.get()) lamp->SetActive(wasOn);
  time = 0;
}

}  // namespace game
