// What the main camera sees, headless: the visibility hooks, and the camera's own geometry.
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Culling.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"

namespace rr {
namespace {

// Runs the engine without drawing and counts the visibility hooks that components receive as
// objects, layers and the main camera change, then checks the camera's screen and ray conversions
// against each other. The fixture builds a fresh engine and camera for each test, a watcher on an
// object counts its hooks, and running frames is what delivers them. Counts are therefore read
// only after a frame has run.
class Watcher : public Component {
 public:
  void OnBecameVisible() override {
    ++shown;
    setEnabled(true);  // as the game's lazy objects wake themselves
  }
  void OnBecameInvisible() override { ++hidden; }
  int shown = 0;
  int hidden = 0;
};

class RenderVisibility : public ::testing::Test {
 protected:
  void SetUp() override {
    // Objects from an earlier test go first, so that the camera made below is the only one and the
    // first in line for main.
    Engine::Shutdown();
    Culling::Reset();
    Culling::Install();
    // The projection and the pixel positions in the ray test rest on this size.
    Input::SetScreenSize(1080, 1920);
    GameObject& cam = GameObject::Create("Main Camera");
    cam.setTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    // The depths 100.4 and 120 in the table of cases are chosen around this value.
    camera->farClipPlane = 100;
  }
  void TearDown() override { Engine::Shutdown(); }

  static MeshId cube() {
    // Registered once and shared by the tests, so the mesh has to outlive the engine shutdown
    // between them.
    static const MeshId id = Mesh::Add(MeshBuilder().Box(Vec3(0), Vec3(1), Vec4(1)).Build());
    return id;
  }
  // An object with a renderer (or without, or with the renderer on a child) and a watcher.
  Watcher& watched(const Vec3& at, bool withRenderer = true) {
    GameObject& o = GameObject::Create("watched");
    o.transform().setPosition(at);
    if (withRenderer) o.AddComponent<MeshRenderer>(cube(), Material{});
    return o.AddComponent<Watcher>();
  }

  // Owned by its game object, so the pointer is good only until the engine shuts down.
  Camera* camera = nullptr;
};

TEST_F(RenderVisibility, EnteringTheViewCallsVisibleOnceAndLeavingItInvisibleOnce) {
  Watcher& w = watched(Vec3(0, 0, -10));  // behind the camera
  Engine::RunFrames(3);
  EXPECT_EQ(w.shown, 0);
  w.transform().setPosition(Vec3(0, 0, 10));
  // Several frames, so that a hook repeated on each frame in view would push the count past one.
  Engine::RunFrames(5);
  EXPECT_EQ(w.shown, 1);
  EXPECT_EQ(w.hidden, 0);
  w.transform().setPosition(Vec3(200, 0, 10));  // off to the side
  Engine::RunFrames(5);
  EXPECT_EQ(w.shown, 1);
  EXPECT_EQ(w.hidden, 1);
}

TEST_F(RenderVisibility, WhatCountsAsSeen) {
  camera->layerCullDistances[10] = 15;
  struct Case {
    const char* what;
    Vec3 at;
    int layer;
    bool renderer;
    bool seen;
  };
  // The cube is one unit wide: centred at 100.4 its near face lies at 99.9, just inside the far
  // plane at 100. Depth 20 is past the 15 set for layer 10 but fine for layer 3, which has no such
  // limit set here.
  const Case cases[] = {
      {"in front", {0, 0, 10}, 0, true, true},
      {"beyond the far clip plane", {0, 0, 120}, 0, true, false},
      {"a box that reaches into the view", {0, 0, 100.4f}, 0, true, true},
      {"layer 10 within its distance", {0, 0, 12}, 10, true, true},
      {"layer 10 beyond its distance", {0, 0, 20}, 10, true, false},
      {"another layer at that depth", {0, 0, 20}, 3, true, true},
      {"no renderer: its position counts", {0, 0, 10}, 0, false, true},
      {"no renderer, behind", {0, 0, -1}, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Watcher& w = watched(c.at, c.renderer);
    // Set before the first frame, so the first visibility check already goes by this layer.
    w.gameObject().setLayer(c.layer);
    Engine::RunFrames(1);
    EXPECT_EQ(w.shown, c.seen ? 1 : 0);
    EXPECT_EQ(Culling::IsVisible(w.gameObject()), c.seen);
    // The object goes before the next case, which starts with a new watcher and counts of zero.
    Destroy(&w.gameObject());
    Engine::RunFrames(1);
  }
}

TEST_F(RenderVisibility, ChildRenderersStandForAnObjectWithoutOne) {
  GameObject& parent = GameObject::Create("coin");
  parent.transform().setPosition(Vec3(0, 0, -5));  // the parent's own position is behind
  GameObject& child = GameObject::Create("Coincon", &parent);
  // Local 15 under a parent at -5 puts the child at world depth 10, in front of the camera, so
  // only the child can make the parent count as seen.
  child.transform().setLocalPosition(Vec3(0, 0, 15));
  child.AddComponent<MeshRenderer>(cube(), Material{});
  Watcher& w = parent.AddComponent<Watcher>();
  Engine::RunFrames(1);
  EXPECT_EQ(w.shown, 1);
}

TEST_F(RenderVisibility, DisabledComponentsHearItAndHidingMakesInvisible) {
  Watcher& w = watched(Vec3(0, 0, 10));
  w.setEnabled(false);
  Engine::RunFrames(1);
  EXPECT_EQ(w.shown, 1);
  // The hook itself turned the watcher back on, which shows that it ran while the component was
  // disabled.
  EXPECT_TRUE(w.enabled());
  w.gameObject().SetActive(false);
  Engine::RunFrames(1);
  EXPECT_EQ(w.hidden, 1);
  w.gameObject().SetActive(true);
  Engine::RunFrames(1);
  // Coming back counts as a new entry into view, so the total is two.
  EXPECT_EQ(w.shown, 2);
}

TEST_F(RenderVisibility, WithoutAMainCameraNothingIsSeen) {
  Watcher& w = watched(Vec3(0, 0, 10));
  Engine::RunFrames(1);
  // The watcher must have been seen first, or there would be no change to invisible for the next
  // check to find.
  ASSERT_EQ(w.shown, 1);
  camera->setEnabled(false);
  Engine::RunFrames(1);
  EXPECT_EQ(w.hidden, 1);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderVisibility, TheTaggedCameraIsMainElseTheFirstEnabled) {
  GameObject& other = GameObject::Create("Shop Camera");
  Camera& shop = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  // Without the tag, order decides: the fixture's camera was created before the shop's and wins
  // until it is disabled.
  camera->gameObject().setTag("Untagged");
  EXPECT_EQ(Camera::main(), camera);  // the first enabled one
  camera->setEnabled(false);
  EXPECT_EQ(Camera::main(), &shop);
}

TEST_F(RenderVisibility, ScreenPointsAndRaysAgree) {
  camera->transform().setPosition(Vec3(0, 4.5f, -6));
  camera->transform().setEulerAngles(Vec3(15, 10, 0));
  // Half of 1080 by 1920, the middle of the screen, where the ray must run along the camera's
  // forward.
  const Vec3 centre(540, 960, 0);
  const Ray mid = camera->ScreenPointToRay(centre);
  EXPECT_NEAR(glm::dot(mid.direction, camera->forward()), 1.0f, 1e-5f);
  for (const Vec3 p : {Vec3(2.5f, 0.8f, 20), Vec3(-2.5f, 0, 8), Vec3(0, 4.2f, 40)}) {
    const Vec3 s = camera->WorldToScreenPoint(p);
    const Ray r = camera->ScreenPointToRay(s);
    // The ray through the point's pixel passes through the point, at its depth.
    const Vec3 closest = r.origin + r.direction * glm::dot(p - r.origin, r.direction);
    // The allowed miss grows with depth, as a pixel covers more of the world further away: 0.02
    // units at depth 20.
    EXPECT_LT(glm::length(closest - p), 1e-3f * s.z);
  }
  // The world's +x lies to the right of the screen, its +y toward the top.
  EXPECT_GT(camera->WorldToScreenPoint(camera->position() + camera->forward() * 10.0f + camera->transform().right()).x, 540);
  EXPECT_GT(camera->WorldToScreenPoint(camera->position() + camera->forward() * 10.0f + camera->transform().up()).y, 960);
  // A negative z marks a point behind the camera.
  EXPECT_LT(camera->WorldToScreenPoint(camera->position() - camera->forward()).z, 0);

  // Orthographic rays are parallel, so two opposite corners and a point between them must all give
  // the forward direction.
  camera->orthographic = true;
  for (const Vec3 s : {Vec3(0, 0, 0), Vec3(1080, 1920, 0), Vec3(100, 1500, 0)})
    EXPECT_NEAR(glm::dot(camera->ScreenPointToRay(s).direction, camera->forward()), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace rr
