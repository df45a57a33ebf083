/*
 * Places and turns the camera late in each frame, after which shakes and dips show as a
 * displacement. During a run with the rig following, LateUpdate fades that displacement, puts the
 * camera on the flight point plus what is left of it, and checks whether a jetpack flight has
 * landed. Turning toward the look-at point comes last and also happens outside a run. The effect
 * routines move the camera through moveInOwnAxes, which picks the displacement or the transform by
 * the same test that LateUpdate uses.
 */
#include "camera/Camerafolow.h"

#include <cmath>

#include "audio/Soundmanager.h"
#include "camera/Perencamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"
#include "runner/Playermuving.h"
#include "track/Manageritem.h"

namespace game {

Camerafolow* Camerafolow::camfolowplayer = nullptr;
float Camerafolow::speed = 1.5f;

namespace {
// Small scenery sits on this layer and is not drawn beyond a short distance.
constexpr int kNearDetailLayer = 10;
constexpr float kNearDetailDistance = 15;
// Even, so that the alternating shake moves cancel in pairs and leave no net shift.
constexpr int kShakeMoves = 6;
constexpr int kDipMoves = 18;
}  // namespace

Camerafolow::~Camerafolow() {
  if (camfolowplayer == this) camfolowplayer = nullptr;
}

void Camerafolow::Awake() {
  camfolowplayer = this;
  alowcall = true;
  if (auto* cam = GetComponent<rr::Camera>()) {
    cam->layerCullDistances.fill(0);
    cam->layerCullDistances[kNearDetailLayer] = kNearDetailDistance;
  }
}

bool Camerafolow::holdsOnFlightPoint() const {
  return Playermuving::isplay && Perencamera::isfolowwenstartnew && folowtofly.get() != nullptr;
}

void Camerafolow::LateUpdate() {
  if (Playermuving::isplay) {
    if (holdsOnFlightPoint()) {
      // The exponential makes the fade independent of the frame rate: at 4 per second about 37% is
      // left after 0.25 s.
      effectOffset_ *= std::exp(-kEffectReturnRate * rr::Time::deltaTime());
      const rr::Vec3 point = folowtofly->transform().position();
      // The displacement is in camera axes, so the rotation turns it into world axes before it is
      // added.
      transform().setPosition(point + transform().rotation() * effectOffset_);
    }
    if (Manageritem::baycoin || Manageritem::baylongcoin) endLandedFlights();
  }
  Playermuving* runner = Playermuving::player;
  if (!runner) return;
  const rr::Vec3 r = runner->transform().position();
  if (r.z <= kNoTurnZ) return;
  // High up in the long flight the rotation is frozen; the position has already been set above.
  if (Manageritem::baylongcoin && r.y >= kHighFlight) return;
  turnTowardLookAt();
}

// The jetpack flights end here, once the runner has come back down and is falling.
void Camerafolow::endLandedFlights() {
  Manageritem::giay = false;
  Playermuving* runner = Playermuving::player;
  if (!runner) return;
  const float y = runner->transform().position().y;
  const float vy = runner->rb ? runner->rb->velocity().y : 0;
  // Height alone would end a flight at take-off, when the runner is still low, so a downward speed
  // is needed too. Without a body vy is 0 and the flight does not count as landed.
  const bool landed = y <= kLandedHeight && vy < kFallingSpeed;
  if (!landed) return;
  if (Manageritem::baycoin) Manageritem::baycoin = false;
  if (Manageritem::baylongcoin) Manageritem::baylongcoin = false;
}

void Camerafolow::turnTowardLookAt() {
  rr::GameObject* point = tagetlockat.get();
  if (!point) return;
  const rr::Vec3 look = point->transform().position() - transform().position();
  // Normalizing a zero-length vector would put NaN into the rotation.
  if (glm::dot(look, look) < 1e-12f) return;
  const rr::Quat wanted = glm::quatLookAtLH(glm::normalize(look), rr::Vec3(0, 1, 0));
  // At speed 1.5 and a 1/60 s frame the camera covers 0.025 of the remaining turn. The clamp stops
  // a long frame from overshooting.
  const float k = rr::Clamp(speed * rr::Time::deltaTime(), 0, 1);
  transform().setRotation(glm::slerp(transform().rotation(), wanted, k));
}

// While the camera is held on the flight point a move would be undone at once, so it is kept as
// a displacement on top of the point.
void Camerafolow::moveInOwnAxes(const rr::Vec3& delta) {
  if (holdsOnFlightPoint()) effectOffset_ += delta;
  else transform().Translate(delta, rr::Space::Self);
}

rr::Routine Camerafolow::Effect() {
  if (Soundmanager* sound = Soundmanager::soundmanager) sound->Playruang();
  rr::Vec2 step{0.2f, 0.2f};
  for (int i = 0; i < kShakeMoves; ++i) {
    co_await rr::Wait(0.02);
    moveInOwnAxes({step.x, step.y, 0});
    step = -step;
  }
}

rr::Routine Camerafolow::dowcamwenFly() {
  if (!alowcall) co_return;
  // Closed before the first wait, so a second dip cannot start on top of this one. It reopens one
  // second after the last of the 18 moves, 1.8 units down in total.
  alowcall = false;
  for (int i = 0; i < kDipMoves; ++i) {
    co_await rr::Wait(0.001);
    moveInOwnAxes({0, -0.1f, 0});
  }
  co_await rr::Wait(1.0);
  alowcall = true;
}

void Camerafolow::Intanceectff() {
  if (!Effects) return;
  // The offset is in world axes, 2 down and 5 along z, and does not turn with the camera.
  const rr::Vec3 at = transform().position() + rr::Vec3(0, -2.0f, 5.0f);
  rr::GameObject& copy = rr::Instantiate(Effects, at, transform().rotation());
  copy.transform().SetParent(&transform(), true);
  child = copy;
}

rr::Routine Camerafolow::delaytofolowleft() { co_await rr::Wait(0.1); }

rr::Routine Camerafolow::delaytofolowright() { co_await rr::Wait(0.2); }

rr::Routine Camerafolow::delaycameraup(float) { co_await rr::Wait(0.01); }

rr::Routine Camerafolow::dowcamera(std::string) { co_await rr::Wait(0.00001); }

void Camerafolow::ShowShop3D() {
  if (auto* cam = GetComponent<rr::Camera>()) cam->orthographic = true;
}

void Camerafolow::HideShop3D() {
  if (auto* cam = GetComponent<rr::Camera>()) cam->orthographic = false;
}

}  // namespace game
