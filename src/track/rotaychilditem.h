#pragma once
// A shop entry's turning part: while the entry is the one at the centre of the shop's list, its
// child "item" turns about z, slower while the character list is open.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class rotaychilditem : public rr::Component {
 public:
  static constexpr float kTurn = 4;               // degrees a frame
  static constexpr float kTurnCharacters = 1.5f;  // degrees a frame in the character list

  rr::Ref<rr::GameObject> child;  // "item", found at creation
  bool istrue = false;            // the entry is centred: turning is on

  void Awake() override;
  void Update() override;
};

}  // namespace game
