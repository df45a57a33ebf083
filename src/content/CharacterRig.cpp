#include "content/CharacterRig.h"

#include <cmath>

namespace content {

namespace {

constexpr float kTwoPi = 6.2831853f;

float ease(float current, float target, float k) { return current + (target - current) * k; }
rr::Vec2 ease(rr::Vec2 current, rr::Vec2 target, float k) { return current + (target - current) * k; }
rr::Vec3 ease(rr::Vec3 current, rr::Vec3 target, float k) { return current + (target - current) * k; }

void setLocal(const rr::Ref<rr::GameObject>& part, const rr::Vec3& degrees) {
  if (rr::GameObject* g = part.get()) g->transform().setLocalEulerAngles(degrees);
}

}  // namespace

void CharacterRig::Awake() {
  if (auto* animator = GetComponent<rr::Animator>()) animator->setRig(this);
  current_.hipY = hipHeight;
}

CharacterRig::Shape CharacterRig::Target(const rr::Animator& a, float phase, float clock, float rollTime,
                                         float hipHeight) {
  Shape s;
  s.hipY = hipHeight;
  const float swing = std::sin(phase);

  if (a.GetBool("die")) {
    // Flat on the back, arms thrown out.
    s.hipY = 0.22f;
    s.hipAngles = {-85, 0, 0};
    s.armL = {-20, 75};
    s.armR = {-20, -75};
    s.legL = {-10, 12};
    s.legR = {-10, -12};
    return s;
  }
  if (a.GetBool("cash") || a.GetBool("cut")) {
    // In the guard's grip: slumped forward, arms flailing overhead.
    const float flail = 18 * std::sin(clock * 22);
    s.torsoPitch = 22;
    s.armL = {-165 + flail, 20};
    s.armR = {-165 - flail, -20};
    s.legL = {-15 + flail, 0};
    s.legR = {15 - flail, 0};
    return s;
  }
  if (a.GetBool("flylong")) {
    // Flat out like a rocket, arms ahead.
    s.hipY = hipHeight + 0.25f;
    s.hipAngles = {75, 0, 0};
    s.armL = {-170, 8};
    s.armR = {-170, -8};
    s.legL = {8 + 6 * swing, 4};
    s.legR = {8 - 6 * swing, -4};
    return s;
  }
  if (a.GetBool("bay")) {
    // Hanging under the short jetpack, legs trailing and kicking.
    s.hipAngles = {25, 0, 0};
    s.armL = {-35, 25};
    s.armR = {-35, -25};
    s.legL = {20 + 18 * swing, 0};
    s.legR = {20 - 18 * swing, 0};
    return s;
  }
  if (a.GetBool("nam") || a.GetBool("downhavevan")) {
    // Tucked into a ball, knees to the chest; on foot it tumbles forward once in half a second.
    s.hipY = 0.32f;
    s.torsoPitch = 75;
    s.armL = {-100, 15};
    s.armR = {-100, -15};
    s.legL = {-115, 4};
    s.legR = {-115, -4};
    if (a.GetBool("nam")) {
      s.spin = std::fmod(rollTime, 0.5f) / 0.5f * 360.0f;
      s.spinCentre = {0, 0.2f, 0.3f};
    } else {
      s.hipAngles = {20, 55, 0};  // crouched side-on over the board
    }
    return s;
  }
  if (a.GetBool("van")) {
    // Side-on on the board, knees soft, arms out for balance; it tips into a lane change.
    s.hipY = hipHeight - 0.08f;
    s.hipAngles = {0, 55, 0};
    if (a.GetBool("phaitruot")) s.hipAngles.z = -22;
    if (a.GetBool("traitruot")) s.hipAngles.z = 22;
    s.torsoPitch = 12;
    s.armL = {-10, 55 + 6 * swing};
    s.armR = {-10, -55 + 6 * swing};
    s.legL = {-18, 16};
    s.legR = {18, -16};
    return s;
  }
  if (a.GetBool("jump")) {
    // One knee up, arms thrown up and back.
    s.armL = {-150, 25};
    s.armR = {-40, -30};
    s.legL = {-70, 0};
    s.legR = {25, 0};
    s.torsoPitch = -6;
  } else if (a.GetBool("play")) {
    // The run; sneakers make it longer-striding.
    const float reach = a.GetBool("rungiay") ? 58.0f : 42.0f;
    s.hipY = hipHeight + 0.05f * std::fabs(std::cos(phase));
    s.torsoPitch = 12;
    s.armL = {reach * swing, 8};
    s.armR = {-reach * swing, -8};
    s.legL = {-reach * swing, 0};
    s.legR = {reach * swing, 0};
  } else {
    // Standing about: a slow breath and a hand on the hip.
    const float breath = std::sin(clock * 2.2f);
    s.hipY = hipHeight + 0.01f * breath;
    s.torsoPitch = 2 * breath;
    s.armL = {4 * breath, 10};
    s.armR = {-15, -35};
    s.legL = {0, 4};
    s.legR = {0, -4};
  }
  // Leans of a lane change and the flinch of a side hit ride on top of the run or the jump.
  if (a.GetBool("muvinftoright")) s.hipAngles.z -= 18;
  if (a.GetBool("muvingtolef")) s.hipAngles.z += 18;
  if (a.GetBool("touchship")) {
    s.torsoPitch -= 25;
    s.armL.x -= 60;
    s.armR.x -= 60;
  }
  return s;
}

void CharacterRig::Pose(rr::Animator& animator, float dt) {
  clock_ += dt;
  const bool rolling = animator.GetBool("nam");
  rollTime_ = rolling ? rollTime_ + dt : 0;
  const float rate = animator.GetBool("rungiay") ? 13.0f : 10.5f;
  phase_ = std::fmod(phase_ + dt * rate, kTwoPi);
  const Shape target = Target(animator, phase_, clock_, rollTime_, hipHeight);
  // Quick but not instant, so that poses blend into each other; the roll's tumble is followed
  // exactly, or it would lag a whole turn behind.
  const float k = 1 - std::exp(-dt * 14);
  current_.hipY = ease(current_.hipY, target.hipY, k);
  current_.hipAngles = ease(current_.hipAngles, target.hipAngles, k);
  current_.spin = target.spin;
  current_.spinCentre = target.spinCentre;
  current_.torsoPitch = ease(current_.torsoPitch, target.torsoPitch, k);
  current_.armL = ease(current_.armL, target.armL, k);
  current_.armR = ease(current_.armR, target.armR, k);
  current_.legL = ease(current_.legL, target.legL, k);
  current_.legR = ease(current_.legR, target.legR, k);
  apply(current_);
  moveFollowers();
}

void CharacterRig::apply(const Shape& s) {
  if (rr::GameObject* h = hips.get()) {
    rr::Vec3 p = h->transform().localPosition();
    p.y = s.hipY;
    p.z = 0;
    rr::Quat turn = rr::QuatFromEuler(s.hipAngles);
    if (s.spin != 0) {
      const rr::Quat tumble = rr::QuatFromEuler({s.spin, 0, 0});
      p += s.spinCentre - tumble * s.spinCentre;
      turn = tumble * turn;
    }
    h->transform().setLocalPosition(p);
    h->transform().setLocalRotation(turn);
  }
  setLocal(torso, {s.torsoPitch, 0, 0});
  setLocal(armLeft, {s.armL.x, 0, s.armL.y});
  setLocal(armRight, {s.armR.x, 0, s.armR.y});
  setLocal(legLeft, {s.legL.x, 0, s.legL.y});
  setLocal(legRight, {s.legR.x, 0, s.legR.y});
}

void CharacterRig::moveFollowers() {
  auto follow = [this](const rr::Ref<rr::GameObject>& anchor, const rr::Ref<rr::GameObject>& leg,
                       const rr::Vec3& offset) {
    rr::GameObject* a = anchor.get();
    rr::GameObject* l = leg.get();
    if (!a || !l) return;
    const rr::Vec3 sole = l->transform().TransformPoint({0, -footDrop, 0.05f});
    a->transform().SetPositionAndRotation(sole - offset, l->transform().rotation());
  };
  follow(followLeft, legLeft, followLeftOffset);
  follow(followRight, legRight, followRightOffset);
}

}  // namespace content
