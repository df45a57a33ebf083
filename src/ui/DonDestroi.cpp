/*
 * Marks its object in Awake, as soon as it is created.
 */
#include "ui/DonDestroi.h"

#include "platform/engine/GameObject.h"

namespace game {

void DonDestroi::Awake() { gameObject().DontDestroyOnLoad(); }

}  // namespace game
