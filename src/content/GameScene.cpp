#include "content/GameScene.h"

#include <glm/gtc/matrix_transform.hpp>

#include "camera/Camerafolow.h"
#include "content/RunnerContent.h"
#include "content/RunnerGround.h"
#include "content/Track.h"
#include "content/sound/SoundObjects.h"
#include "data/managerdata.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

namespace content {

namespace {

// The saved values come first: everything built after them may read a key as it wakes.
void BuildData() { rr::GameObject::Create("managerdata").AddComponent<game::managerdata>(); }

// The menu view: in front of the runner's model, looking back at it.
void BuildSceneCamera() {
  rr::GameObject& cam = rr::GameObject::Create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0.4f, 1.75f, -1.2f});
  cam.transform().LookAt(kMenuModelSpot + rr::Vec3(0.1f, 0.95f, 0));
  auto& camera = cam.AddComponent<rr::Camera>();
  camera.fieldOfView = 50;
  camera.farClipPlane = 400;
  cam.AddComponent<game::Camerafolow>();
}

}  // namespace

void BuildGameScene() {
  BuildData();
  BuildSoundManager();
  rr::GameObject& runner = BuildRunner();
  RegisterRunnerState();
  BuildRunnerGround();
  BuildTrack();
  BuildSkyline(runner);
  BuildSceneCamera();
}

}  // namespace content
