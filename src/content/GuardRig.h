#pragma once
// The guard's pose from his animator's bools: a heavy-footed chase run ("play", or whenever he is
// being carried along), a jump with the runner ("jump"), and the grab ("cut"), with his hands
// reaching for the runner's collar as the reach weights say.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace content {

class GuardRig : public rr::Component, public rr::AnimatorRig {
 public:
  rr::Ref<rr::GameObject> hips, torso, armLeft, armRight, legLeft, legRight;
  float hipHeight = 0.9f;

  void Awake() override;
  void Pose(rr::Animator& animator, float dt) override;

  struct Shape {
    float hipY = 0;
    float torsoPitch = 0;
    rr::Vec2 armL{0}, armR{0};  // (swing about x, spread about z)
    rr::Vec2 legL{0}, legR{0};
  };
  // The pose for these bools; `running` is true while he runs (by his bool or by his pace).
  static Shape Target(const rr::Animator& animator, bool running, float phase, float hipHeight);

 private:
  void apply(const Shape& s);
  void reach(rr::Animator& animator);

  Shape current_;
  float phase_ = 0;
  rr::Vec3 lastPosition_{0};
  bool placed_ = false;
};

}  // namespace content
