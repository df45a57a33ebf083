/*
 * Turns the child by a fixed angle each frame while istrue is set, so its speed follows the frame
 * rate; Canvatbuyshop sets the flag.
 */
#include "track/rotaychilditem.h"

#include "ui/Canvatbuyshop.h"

namespace game {

void rotaychilditem::Awake() { child = gameObject().FindChild("item"); }

void rotaychilditem::Update() {
  if (!istrue) return;
  rr::GameObject* part = child.get();
  if (!part) return;
  const float turn = Canvatbuyshop::openshopcharacter ? kTurnCharacters : kTurn;
  part->transform().Rotate({0, 0, turn});
}

}  // namespace game
