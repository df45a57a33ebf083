/*
 * Turns the runner's arms toward their hand goals after the rig has posed them. In LateUpdate the
 * shared reach component is run against this model's animator, then the goals and weights are read
 * back and each arm is aimed from the shoulder.
 */
#include "content/ChaserHandReach.h"

#include "chaser/IKanimation.h"
#include "content/CharacterRig.h"

namespace content {

namespace {

// The shortest turn that takes direction `from` onto `to` (both unit length).
rr::Quat TurnBetween(const rr::Vec3& from, const rr::Vec3& to) {
  const float d = glm::dot(from, to);
  if (d > 0.99999f) return rr::Quat(1, 0, 0, 0);
  // Opposite directions have no single shortest turn and a zero cross product. The x axis will do,
  // being at right angles to the arm's downward rest direction, the only `from` in use.
  if (d < -0.99999f) return glm::angleAxis(3.14159265f, rr::Vec3(1, 0, 0));
  const rr::Vec3 axis = glm::normalize(glm::cross(from, to));
  return glm::angleAxis(std::acos(rr::Clamp(d, -1, 1)), axis);
}

}  // namespace

void ReachArm(rr::GameObject& arm, const rr::Vec3& goal, float weight) {
  if (weight <= 0) return;
  rr::Transform& t = arm.transform();
  const rr::Vec3 toGoal = goal - t.position();
  if (glm::dot(toGoal, toGoal) < 1e-8f) return;
  // The goal is in world space but the arm's rotation is local, so the direction is brought into
  // the parent's frame first.
  const rr::Quat parentRotation = t.parent() ? t.parent()->rotation() : rr::Quat(1, 0, 0, 0);
  const rr::Vec3 local = glm::normalize(glm::inverse(parentRotation) * toGoal);
  const rr::Quat aimed = TurnBetween(rr::Vec3(0, -1, 0), local);
  // A weight of 0.25 goes a quarter of the way from the posed rotation to the aim.
  t.setLocalRotation(glm::slerp(t.localRotation(), aimed, rr::Clamp(weight, 0, 1)));
}

void ReachHands(const rr::Animator& animator, rr::GameObject* armLeft, rr::GameObject* armRight) {
  if (armLeft)
    ReachArm(*armLeft, animator.GetIKPosition(rr::IkGoal::LeftHand), animator.GetIKPositionWeight(rr::IkGoal::LeftHand));
  if (armRight)
    ReachArm(*armRight, animator.GetIKPosition(rr::IkGoal::RightHand),
             animator.GetIKPositionWeight(rr::IkGoal::RightHand));
}

void ChaserHandReach::LateUpdate() {
  auto* animator = GetComponent<rr::Animator>();
  auto* rig = GetComponent<CharacterRig>();
  if (!animator || !rig || !animator->enabled()) return;
  // The one reach component of the runner serves whichever model is shown.
  if (game::IKanimation* ik = game::IKanimation::IKMAGNET) {
    ik->animationPlayer = animator;
    ik->OnAnimatorIK();
  }
  ReachHands(*animator, rig->armLeft.get(), rig->armRight.get());
}

}  // namespace content
