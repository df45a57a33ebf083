#include "chaser/IKanimation.h"

namespace game {

float IKanimation::iklegth = 0;

}  // namespace game
