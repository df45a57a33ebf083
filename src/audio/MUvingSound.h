#pragma once
// A marker on sound objects that follow the runner's head; it has no behaviour of its own.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class MUvingSound : public rr::Component {
 public:
  rr::Ref<rr::GameObject> head;
};

}  // namespace game
