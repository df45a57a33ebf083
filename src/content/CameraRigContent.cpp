/*
 * Builds the scene's camera objects around a given runner: a free-standing look-at point, and a
 * rig that carries the animator, the intro and the follow component, with the camera and flight
 * point as its children. The look-at point is made first because both the intro and the camera's
 * view component refer to it. The meshes are built on first use and then shared by id, and the
 * flash is handed to the view as a prefab.
 */
#include "content/CameraRigContent.h"

#include <glm/gtc/matrix_transform.hpp>

#include "camera/Camerafolow.h"
#include "camera/Perencamera.h"
#include "camera/TagetLockAT.h"
#include "content/CameraRigIntro.h"
#include "content/RunnerContent.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"

namespace content {

namespace {

constexpr double kFlashLife = 0.8;  // seconds the flash stays before it goes

rr::Vec4 C(uint32_t rgb, float alpha = 1) { return rr::Material::ColorFromRgb(rgb, alpha); }

rr::MeshId flashMesh() {
  static rr::MeshId id = rr::kNoMesh;
  if (id == rr::kNoMesh) {
    rr::MeshBuilder b;
    // A burst of light facing the lens: a soft disc with a bright ring and rays.
    b.SetTransform(glm::rotate(rr::Mat4(1), glm::radians(-90.0f), rr::Vec3(1, 0, 0)));
    b.Disc({0, 0, 0}, 2.2f, C(0xFFF3B0, 0.35f), 24, true);
    // The tilt turns local y into -z, so this 0.01 becomes a small depth gap that keeps the two
    // discs from lying in one plane.
    b.Disc({0, 0.01f, 0}, 1.1f, C(0xFFFFFF, 0.5f), 20, true);
    for (int i = 0; i < 8; ++i) {
      // The right-hand rotation applies first: a ray is spun in the flat plane, then tilted
      // upright with the discs. For i = 2 the spin is 90 degrees and the ray points along x.
      b.SetTransform(glm::rotate(rr::Mat4(1), glm::radians(-90.0f), rr::Vec3(1, 0, 0)) *
                     glm::rotate(rr::Mat4(1), glm::radians(45.0f * i), rr::Vec3(0, 1, 0)));
      // Centred 2.2 out and 1.4 long, a ray runs from 1.5 to 2.9, past the disc's edge at 2.2.
      b.Box({0, 0.02f, 2.2f}, {0.12f, 0.01f, 1.4f}, C(0xFFD166, 0.6f));
    }
    id = rr::Mesh::Add(b.Build());
  }
  return id;
}

rr::MeshId streaksMesh() {
  static rr::MeshId id = rr::kNoMesh;
  if (id == rr::kNoMesh) {
    rr::MeshBuilder b;
    // Speed lines around the edge of the view, streaming past in a long flight.
    const rr::Vec2 spots[] = {{-1.5f, 1.9f}, {1.4f, 2.1f}, {-1.7f, -0.9f}, {1.6f, -1.1f},
                              {-0.9f, 2.5f}, {0.8f, -2.3f}, {-1.2f, -2.2f}, {1.8f, 0.7f}};
    for (const rr::Vec2& s : spots) b.Box({s.x, s.y, 0}, {0.025f, 0.025f, 2.5f}, C(0xFFFFFF, 0.55f));
    id = rr::Mesh::Add(b.Build());
  }
  return id;
}

void buildFlash(rr::GameObject& flash) {
  flash.AddComponent<rr::MeshRenderer>(flashMesh(), rr::Material{});
  // Each spawned flash schedules its own removal, so whoever spawns it need not keep track of it.
  rr::Engine::Destroy(&flash, kFlashLife);
}

}  // namespace

const rr::Prefab& CameraFlashPrefab() {
  static const rr::Prefab prefab{"cameraflash", buildFlash};
  return prefab;
}

rr::GameObject& BuildCameraRig(rr::GameObject& runner) {
  // The look-at point rides level with the runner.
  rr::GameObject& look = rr::GameObject::Create("tagetlockat");
  // Starting at the height it will ease toward leaves no vertical drift on the first frames.
  look.transform().setPosition(runner.transform().position() + rr::Vec3(0, kLookAtHeight, 0));
  auto& lockAt = look.AddComponent<game::TagetLockAT>();
  lockAt.TAGETPLAYER = runner;
  lockAt.height = kLookAtHeight;
  lockAt.height1 = 0;

  // In the menu the camera stands where the menu view wants it; the rig is placed around it.
  const rr::Vec3 menuTarget = kMenuModelSpot + rr::Vec3(0.1f, 0.95f, 0);
  const rr::Quat menuRotation =
      glm::quatLookAtLH(glm::normalize(menuTarget - kMenuCameraPosition), rr::Vec3(0, 1, 0));
  // Solved backwards from the camera: its world position is the rig's position plus the rotated
  // offset, so subtracting that offset puts the lens exactly on the menu spot.
  const rr::Vec3 rigMenuPosition = kMenuCameraPosition - menuRotation * kCameraOnRig;

  rr::GameObject& rig = rr::GameObject::Create("CameraRig");
  rig.transform().SetPositionAndRotation(rigMenuPosition, menuRotation);
  auto& animator = rig.AddComponent<rr::Animator>();
  animator.SetBool("play", false);
  animator.SetBool("again", false);
  animator.setEnabled(false);  // the run manager wakes it when loading is over
  // CameraRigIntro looks up the animator in its Awake, so the animator is added before it.
  auto& intro = rig.AddComponent<CameraRigIntro>();
  intro.runner = runner;
  intro.lookAt = look;
  intro.menuPosition = rigMenuPosition;
  intro.menuRotation = menuRotation;
  // The -5 equals the default height2 in Perencamera, so the swing ends at the offset used while
  // the rig closes in; change them together.
  intro.behindRunner = {0, kRigHeight, -5};
  intro.cameraOffset = kCameraOnRig;

  auto& follow = rig.AddComponent<game::Perencamera>();
  follow.target = runner;
  follow.height = kRigHeight;
  follow.height1 = 0;

  rr::GameObject& flightPoint = rr::GameObject::Create("folowtofly", &rig);
  // Same local offset as the camera below, so the point marks the camera's resting place on the
  // rig.
  flightPoint.transform().setLocalPosition(kCameraOnRig);

  rr::GameObject& cam = rr::GameObject::Create("Main Camera", &rig);
  cam.setTag("MainCamera");
  cam.transform().setLocalPosition(kCameraOnRig);
  auto& camera = cam.AddComponent<rr::Camera>();
  camera.fieldOfView = kMenuFieldOfView;
  camera.farClipPlane = kFarClip;
  intro.lens = cam;
  intro.menuFieldOfView = kMenuFieldOfView;
  intro.runFieldOfView = kFieldOfView;
  auto& view = cam.AddComponent<game::Camerafolow>();
  view.folowtofly = flightPoint;
  view.tagetlockat = look;
  view.Effects = CameraFlashPrefab();

  rr::GameObject& streaks = rr::GameObject::Create("EffctsFly", &cam);
  // As a child of the camera the streaks move with the view; being 2.5 long, they span 2.75 to
  // 5.25 ahead of it.
  streaks.transform().setLocalPosition({0, 0, 4});
  streaks.AddComponent<rr::MeshRenderer>(streaksMesh(), rr::Material{});
  streaks.SetActive(false);
  follow.EffctsFly = streaks;
  return rig;
}

}  // namespace content
