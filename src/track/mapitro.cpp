/*
 * Publishes the scene's intro stretch through a static pointer and, when called, swaps the idle
 * scenery for driving trains or hides the stretch.
 */
#include "track/mapitro.h"

#include "track/ShipMuvinginItro.h"

namespace game {

mapitro* mapitro::instance = nullptr;

mapitro::~mapitro() {
  // Cleared only by its holder, so a newer instance keeps the pointer.
  if (instance == this) instance = nullptr;
}

void mapitro::Awake() { instance = this; }

void mapitro::Muvingship() {
  if (rr::GameObject* idle = CSSidie.get()) idle->SetActive(false);
  if (rr::GameObject* trains = muvingship.get())
    if (auto* drive = trains->GetComponent<ShipMuvinginItro>()) drive->setEnabled(true);
}

void mapitro::HidemapItro() {
  if (rr::GameObject* stretch = mapitroativer.get()) stretch->SetActive(false);
}

}  // namespace game
