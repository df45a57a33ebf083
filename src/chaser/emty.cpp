#include "chaser/emty.h"

namespace game {

emty* emty::emtyplayer = nullptr;
bool emty::isactac = false;
int emty::die = 1;
bool emty::alowcallhere = true;

emty::~emty() {
  if (emtyplayer == this) emtyplayer = nullptr;
}

void emty::Awake() {
  emtyplayer = this;
  alowcallhere = true;
  amin = gameObject().GetComponentInChildren<rr::Animator>(true);
  isactac = false;
  con = gameObject().FindChild("Dog");
  die = 1;
}

void emty::jump() {
  if (amin) amin->SetBool("jump", true);
}

void emty::ExitJump() {
  if (amin) amin->SetBool("jump", false);
}

}  // namespace game
