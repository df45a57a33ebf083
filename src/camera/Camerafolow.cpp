#include "camera/Camerafolow.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

namespace game {

Camerafolow* Camerafolow::camfolowplayer = nullptr;

namespace {
// Small scenery sits on this layer and is not drawn beyond a short distance.
constexpr int kNearDetailLayer = 10;
constexpr float kNearDetailDistance = 15;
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

rr::Routine Camerafolow::delaytofolowleft() { co_await rr::Wait(0.1); }

rr::Routine Camerafolow::delaytofolowright() { co_await rr::Wait(0.2); }

}  // namespace game
