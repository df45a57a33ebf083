#pragma once
// A marker component on sound objects; it has no behaviour of its own.
#include "platform/engine/Component.h"

namespace game {

class soundPlayhip : public rr::Component {};

}  // namespace game
