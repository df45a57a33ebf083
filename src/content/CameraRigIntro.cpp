#include "content/CameraRigIntro.h"

#include "camera/Perencamera.h"

namespace content {

namespace {
float smooth(float u) { return u * u * (3 - 2 * u); }
}  // namespace

void CameraRigIntro::Awake() {
  if (auto* animator = GetComponent<rr::Animator>()) animator->setRig(this);
}

void CameraRigIntro::Pose(rr::Animator& animator, float dt) {
  if (finished_) return;
  if (!animator.GetBool("play")) {
    holdMenuPose();
    return;
  }
  elapsed_ += dt;
  const float u = rr::Clamp(elapsed_ / kDuration, 0, 1);
  swing(smooth(u));
  if (u >= 1) end();
}

void CameraRigIntro::holdMenuPose() {
  transform().SetPositionAndRotation(menuPosition, menuRotation);
  setFieldOfView(menuFieldOfView);
}

void CameraRigIntro::setFieldOfView(float degrees) {
  if (rr::GameObject* l = lens.get())
    if (auto* camera = l->GetComponent<rr::Camera>()) camera->fieldOfView = degrees;
}

// A curve up and out over the runner's right shoulder, so that the view never passes through the
// model. The rig turns level toward the track; the lens turns on to the look-at point.
void CameraRigIntro::swing(float u) {
  rr::GameObject* r = runner.get();
  if (!r) return;
  const rr::Vec3 end = r->transform().position() + behindRunner;
  const rr::Vec3 over = 0.5f * (menuPosition + end) + rr::Vec3(3.0f, 2.0f, 0);
  const float v = 1 - u;
  const rr::Vec3 at = v * v * menuPosition + 2 * v * u * over + u * u * end;
  transform().SetPositionAndRotation(at, glm::slerp(menuRotation, rr::Quat(1, 0, 0, 0), u));

  rr::GameObject* l = lens.get();
  if (!l) return;
  rr::Quat endLook(1, 0, 0, 0);
  if (rr::GameObject* target = lookAt.get()) {
    const rr::Vec3 look = target->transform().position() - (end + cameraOffset);
    if (glm::dot(look, look) > 1e-8f) endLook = glm::quatLookAtLH(glm::normalize(look), rr::Vec3(0, 1, 0));
  }
  l->transform().setRotation(glm::slerp(menuRotation, endLook, u));
  setFieldOfView(rr::Lerp(menuFieldOfView, runFieldOfView, u));
}

void CameraRigIntro::end() {
  finished_ = true;
  if (game::Perencamera* rig = game::Perencamera::managerscen) {
    rig->playallgame();
    rig->OpenUIAnimation();
  }
}

}  // namespace content
