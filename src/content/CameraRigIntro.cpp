#include "content/CameraRigIntro.h"

#include "camera/Perencamera.h"
#include "runner/Playermuving.h"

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
  if (elapsed_ == 0) start();
  elapsed_ += dt;
  const float u = rr::Clamp(elapsed_ / kDuration, 0, 1);
  swing(smooth(u));
  if (u >= 1) end();
}

// The model the menu shows is the one the intro keeps in view.
void CameraRigIntro::start() {
  if (game::Playermuving* p = game::Playermuving::player) model = p->playermodol;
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
// model. The rig turns level toward the track while the lens keeps the runner in sight, its aim
// sliding from the model to the look-at point.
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
  rr::Vec3 focus = r->transform().position();
  if (rr::GameObject* m = model.get()) focus = m->transform().position() + menuFocusAboveModel;
  if (rr::GameObject* target = lookAt.get()) focus = glm::mix(focus, target->transform().position(), u);
  const rr::Vec3 look = focus - l->transform().position();
  if (glm::dot(look, look) > 1e-8f) l->transform().setRotation(glm::quatLookAtLH(glm::normalize(look), rr::Vec3(0, 1, 0)));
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
