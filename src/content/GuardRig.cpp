#include "content/GuardRig.h"

#include <cmath>

#include "chaser/IkEmty.h"
#include "content/ChaserHandReach.h"

namespace content {

namespace {
constexpr float kTwoPi = 6.2831853f;
// Carried along faster than this, he runs whatever his bools say: a guard never glides.
constexpr float kRunningPace = 1.0f;

void setLocal(const rr::Ref<rr::GameObject>& part, const rr::Vec3& degrees) {
  if (rr::GameObject* g = part.get()) g->transform().setLocalEulerAngles(degrees);
}
}  // namespace

void GuardRig::Awake() {
  if (auto* animator = GetComponent<rr::Animator>()) animator->setRig(this);
  current_.hipY = hipHeight;
}

GuardRig::Shape GuardRig::Target(const rr::Animator& a, bool running, float phase, float hipHeight) {
  Shape s;
  s.hipY = hipHeight;
  const float swing = std::sin(phase);
  if (a.GetBool("cut")) {
    // Planted, leaning in, both arms out to grab.
    s.torsoPitch = 10;
    s.armL = {-80, 15};
    s.armR = {-80, -15};
    s.legL = {-20, 6};
    s.legR = {20, -6};
    return s;
  }
  if (a.GetBool("jump")) {
    s.torsoPitch = 8;
    s.armL = {-120, 30};
    s.armR = {-120, -30};
    s.legL = {-60, 0};
    s.legR = {30, 0};
    return s;
  }
  if (running) {
    // Arms pumping, one hand up shouting "stop!" every other stride.
    s.hipY = hipHeight + 0.06f * std::fabs(std::cos(phase));
    s.torsoPitch = 16;
    s.armL = {-40 * swing, 10};
    s.armR = {-150 + 25 * swing, -10};
    s.legL = {-45 * swing, 0};
    s.legR = {45 * swing, 0};
    return s;
  }
  // Getting his breath back, hands on his knees.
  s.torsoPitch = 30;
  s.armL = {-30, 8};
  s.armR = {-30, -8};
  s.legL = {-8, 4};
  s.legR = {-8, -4};
  return s;
}

void GuardRig::Pose(rr::Animator& animator, float dt) {
  const rr::Vec3 here = transform().position();
  const float pace = placed_ && dt > 0 ? glm::length(here - lastPosition_) / dt : 0;
  lastPosition_ = here;
  placed_ = true;
  const bool running = animator.GetBool("play") || pace > kRunningPace;
  phase_ = std::fmod(phase_ + dt * 9.5f, kTwoPi);
  const Shape target = Target(animator, running, phase_, hipHeight);
  const float k = 1 - std::exp(-dt * 12);
  current_.hipY += (target.hipY - current_.hipY) * k;
  current_.torsoPitch += (target.torsoPitch - current_.torsoPitch) * k;
  current_.armL += (target.armL - current_.armL) * k;
  current_.armR += (target.armR - current_.armR) * k;
  current_.legL += (target.legL - current_.legL) * k;
  current_.legR += (target.legR - current_.legR) * k;
  apply(current_);
  reach(animator);
}

void GuardRig::apply(const Shape& s) {
  if (rr::GameObject* h = hips.get()) h->transform().setLocalPosition({0, s.hipY, 0});
  setLocal(torso, {s.torsoPitch, 0, 0});
  setLocal(armLeft, {s.armL.x, 0, s.armL.y});
  setLocal(armRight, {s.armR.x, 0, s.armR.y});
  setLocal(legLeft, {s.legL.x, 0, s.legL.y});
  setLocal(legRight, {s.legR.x, 0, s.legR.y});
}

// The guard's reach pass: his hands go for the grab point chosen for the runner's character, as far
// as the reach weights say.
void GuardRig::reach(rr::Animator& animator) {
  game::IkEmty* ik = game::IkEmty::IKMAGNET;
  if (!ik) return;
  ik->OnAnimatorIK();
  // A character without a grab point of its own leaves the hands to the pose.
  rr::GameObject* grab = ik->maintaget.get();
  if (!grab) return;
  animator.SetIKPosition(rr::IkGoal::LeftHand, grab->transform().position());
  animator.SetIKPosition(rr::IkGoal::RightHand, grab->transform().position());
  ReachHands(animator, armLeft.get(), armRight.get());
}

}  // namespace content
