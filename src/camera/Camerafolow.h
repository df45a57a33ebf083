#pragma once
// The camera behind the runner: it turns toward the look-at point, is held on the rig's flight
// point while the rig follows, ends jetpack flights once the runner has come down, and carries the
// camera effects (shake, dip, a flash in front of the lens).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"

namespace game {

class Camerafolow : public rr::Component {
 public:
  ~Camerafolow() override;

  static Camerafolow* camfolowplayer;  // the scene's camera
  static float speed;                  // turning rate toward the look-at point

  // Content.
  rr::Prefab Effects;                   // the flash spawned in front of the lens
  rr::Ref<rr::GameObject> folowtofly;   // the point the camera is held on while the rig follows
  rr::Ref<rr::GameObject> tagetlockat;  // the look-at point

  rr::Ref<rr::GameObject> child;  // the last flash spawned
  bool alowcall = true;           // a dip may start

  void Awake() override;
  void LateUpdate() override;

  rr::Routine Effect();          // shake
  rr::Routine dowcamwenFly();    // dip
  void Intanceectff();           // the flash in front of the lens

  // Asked for at lane changes, roll checks and trigger contacts. The camera follows lanes and
  // heights through the rig's easing and the look-at point, so these only take their time.
  rr::Routine delaytofolowleft();
  rr::Routine delaytofolowright();
  rr::Routine delaycameraup(float value);
  rr::Routine dowcamera(std::string value);

  // The shop's 3D view is drawn flat.
  void ShowShop3D();
  void HideShop3D();

  // Displacement of the shake and the dip, in the camera's own axes, on top of the point the
  // camera is held on; it springs back by itself.
  const rr::Vec3& effectOffset() const { return effectOffset_; }

  static constexpr float kLandedHeight = 4.1f;    // a flight is over once the runner is this low
  static constexpr float kFallingSpeed = -1.0f;   // ... and falling faster than this
  static constexpr float kNoTurnZ = -2.0f;        // at or before this z the camera keeps its rotation
  static constexpr float kHighFlight = 12.0f;     // the long flight holds the rotation above this
  static constexpr float kEffectReturnRate = 4;   // per second, how fast the displacement fades

 private:
  bool holdsOnFlightPoint() const;
  void moveInOwnAxes(const rr::Vec3& delta);
  void endLandedFlights();
  void turnTowardLookAt();

  rr::Vec3 effectOffset_{0};
};

}  // namespace game
