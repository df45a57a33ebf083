/*
 * Switches itself on and off with the engine's visibility callbacks.
 */
#include "ui/Showhide.h"

#include "platform/engine/Log.h"

namespace game {

void Showhide::OnBecameVisible() {
  rr::Log::Info("lock here");
  setEnabled(true);
}

void Showhide::OnBecameInvisible() { setEnabled(false); }

}  // namespace game
