#pragma once
// The camera rig's intro: from the menu view in front of the runner's model the rig swings up and
// round to its place behind and above the runner, and at the end it starts the run proper
// (`playallgame`), as the rig's animation event.
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace content {

class CameraRigIntro : public rr::Component, public rr::AnimatorRig {
 public:
  static constexpr float kDuration = 2.0f;  // seconds of the rig's clock

  rr::Ref<rr::GameObject> runner;
  rr::Ref<rr::GameObject> lookAt;   // where the view settles
  rr::Ref<rr::GameObject> model;    // the runner's shown model, which the menu view frames
  rr::Vec3 menuFocusAboveModel{0.1f, 0.95f, 0};
  rr::Vec3 menuPosition{0};
  rr::Quat menuRotation{1, 0, 0, 0};
  rr::Vec3 behindRunner{0, 3, -5};  // the rig's place at the end, from the runner
  rr::Vec3 cameraOffset{0};         // the camera's place on the rig
  // The menu frames the model a little tighter than the run frames the track.
  rr::Ref<rr::GameObject> lens;
  float menuFieldOfView = 50, runFieldOfView = 60;

  void Awake() override;
  void Pose(rr::Animator& animator, float dt) override;

  bool finished() const { return finished_; }
  float elapsed() const { return elapsed_; }

 private:
  void holdMenuPose();
  void swing(float u);
  void start();
  void end();
  void setFieldOfView(float degrees);

  float elapsed_ = 0;
  bool finished_ = false;
};

}  // namespace content
