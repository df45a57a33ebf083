/*
 * On each reach pass, hands the animator two static weights, which other code can set without an
 * instance, and the positions of the goal objects.
 */
#include "chaser/IKanimation.h"

#include "track/Manageritem.h"

namespace game {

IKanimation* IKanimation::IKMAGNET = nullptr;
float IKanimation::iklegth = 0;
float IKanimation::iklegth1 = 0;

IKanimation::~IKanimation() {
  if (IKMAGNET == this) IKMAGNET = nullptr;
}

void IKanimation::Awake() { IKMAGNET = this; }

void IKanimation::OnAnimatorIK() {
  rr::Animator* a = animationPlayer;
  if (!a) return;
  a->SetIKPositionWeight(rr::IkGoal::RightHand, iklegth);
  a->SetIKPositionWeight(rr::IkGoal::LeftHand, iklegth1);
  // A missing goal object skips only its position; the weight has already been applied.
  if (rr::GameObject* right = positionRighHand.get()) a->SetIKPosition(rr::IkGoal::RightHand, right->transform().position());
  if (rr::GameObject* left = positionLeftHand.get()) a->SetIKPosition(rr::IkGoal::LeftHand, left->transform().position());
}

void IKanimation::SetIKnamCham() { positionRighHand = positionmangnetl; }

void IKanimation::Deleteikbay() {
  // Only weights change here; the goal objects stay assigned for the next reach.
  if (!Manageritem::hutcoin) iklegth = 0;
  iklegth1 = 0;
}

void IKanimation::SetIKBay() {}

}  // namespace game
