#pragma once
// The procedural rig every character shares: it reads the animator's bools each frame and poses the
// figure's parts (hips, torso, arms, legs) — idle, run, sneakers run, jump, roll, leans, the
// hoverboard stance and its leans, the two jetpack flights, caught, death.
#include <array>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace content {

class CharacterRig : public rr::Component, public rr::AnimatorRig {
 public:
  // The parts, built by the character's builder.
  rr::Ref<rr::GameObject> hips, torso, armLeft, armRight, legLeft, legRight;
  float hipHeight = 0.85f;
  // Sneaker anchors that live outside the model and follow its feet while it is the one shown
  // (the anchors several characters share); with the offsets the sneakers are placed at.
  rr::Ref<rr::GameObject> followLeft, followRight;
  rr::Vec3 followLeftOffset{0}, followRightOffset{0};
  float footDrop = 0.8f;  // from a hip to the sole's centre

  void Awake() override;
  void Pose(rr::Animator& animator, float dt) override;

  // What the pose aims at, all angles in degrees.
  struct Shape {
    float hipY = 0;
    rr::Vec3 hipAngles{0};
    float torsoPitch = 0;
    rr::Vec2 armL{0}, armR{0};  // (swing about x, spread about z)
    rr::Vec2 legL{0}, legR{0};
    // The tumble of a roll: a turn about x around a point held still (relative to the hips).
    float spin = 0;
    rr::Vec3 spinCentre{0};
  };
  // The pose for these bools at this point of the cycle (for tests and the contact sheet too).
  static Shape Target(const rr::Animator& animator, float phase, float clock, float rollTime, float hipHeight);

 private:
  void apply(const Shape& s);
  void moveFollowers();

  Shape current_;
  float phase_ = 0;  // run cycle, radians
  float clock_ = 0;  // seconds since the rig woke (for flails)
  float rollTime_ = 0;  // seconds into the current roll
};

}  // namespace content
