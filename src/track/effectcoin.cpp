/*
 * Sets its object to be removed after 0.3 s, then plays the chime unless the object is named
 * "bum2", there is no managerdata, or getsetting is not 1.
 */
#include "track/effectcoin.h"

#include "audio/Soundmanager.h"
#include "data/managerdata.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioSource.h"

namespace game {

void effectcoin::Awake() {
  rr::Destroy(&gameObject(), 0.3);
  if (gameObject().name() == "bum2") return;
  const managerdata* data = managerdata::manager;
  if (!data || data->getsetting() != 1) return;
  if (auto* source = GetComponent<rr::AudioSource>()) {
    source->setPitch(Soundmanager::pitchsound);
    source->Play();
  }
}

}  // namespace game
