/*
 * Picks a grab point by character id on waking, and passes two static weights to the guard's
 * animator on each reach pass.
 */
#include "chaser/IkEmty.h"

#include <string>

#include "data/managerdata.h"

namespace game {

IkEmty* IkEmty::IKMAGNET = nullptr;
float IkEmty::iklegth = 0;
float IkEmty::iklegth1 = 0;

IkEmty::~IkEmty() {
  if (IKMAGNET == this) IKMAGNET = nullptr;
}

void IkEmty::Awake() {
  IKMAGNET = this;
  sEttaget();
}

void IkEmty::sEttaget() {
  // Without the data manager, maintaget keeps its earlier value.
  if (!managerdata::manager) return;
  const std::string id = managerdata::manager->Getnowcharacter();
  if (id == "nvchinh") maintaget = positionmangnetl;
  else if (id == "nvgirl") maintaget = positionmangnetlgirl;
  else if (id == "nvgau") maintaget = positionmangnetlgau;
  // Any other character keeps the grab point it had.
}

void IkEmty::OnAnimatorIK() {
  if (!animationPlayer) return;
  // Here iklegth drives the left hand; in IKanimation the same name drives the right.
  animationPlayer->SetIKPositionWeight(rr::IkGoal::LeftHand, iklegth);
  animationPlayer->SetIKPositionWeight(rr::IkGoal::RightHand, iklegth1);
}

}  // namespace game
