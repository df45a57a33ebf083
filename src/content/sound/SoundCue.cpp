/*
 * Calls the chosen sound method on enable; without a manager, nothing.
 */
#include "content/sound/SoundCue.h"

namespace content {

void SoundCue::OnEnable() {
  if (game::Soundmanager* sound = game::Soundmanager::soundmanager) (sound->*play)();
}

}  // namespace content
