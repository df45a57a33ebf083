// The small components around the shop: the figure of the selected character shown elsewhere, the
// switch that shows the run manager's character view, and the components that answer to the
// camera's view and to a tap on their object.
#include <gtest/gtest.h>

#include <memory>

#include "data/managerdata.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Culling.h"
#include "platform/engine/Input.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/EngineFixture.h"
#include "ui/Pausegame.h"
#include "ui/ShowCcterlost.h"
#include "ui/ShowCharacterinmenulost.h"
#include "ui/Showhide.h"
#include "ui/UImanager.h"

namespace game::test {
namespace {

// Tests small shop components on hand-made objects instead of the full game scene. Each test
// builds just the objects its component needs, runs a frame or two so that it starts, then
// switches objects or moves them and checks what is active or enabled. The selected character
// comes from managerdata, which works on an in-memory store, so nothing carries over between
// tests.
class ShopFigures : public rr::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The store has to be current before managerdata is created, since that component works on the
    // saved values.
    store_ = rr::SqliteStore::OpenInMemory();
    rr::KeyValueStore::SetCurrent(store_.get());
    rr::GameObject::Create("managerdata").AddComponent<managerdata>();
  }
  void TearDown() override {
    // Reverse order of SetUp: the objects go while the store is still there, then the global
    // pointer is cleared, and only then is the store destroyed.
    EngineFixture::TearDown();
    rr::KeyValueStore::SetCurrent(nullptr);
    store_.reset();
  }
  std::unique_ptr<rr::SqliteStore> store_;
};

TEST_F(ShopFigures, TheSelectedCharactersFigureAloneShowsAtStartAndWheneverItIsShownAgain) {
  rr::GameObject& holder = rr::GameObject::Create("figures");
  rr::GameObject& all = rr::GameObject::Create("allplayer", &holder);
  // The children carry the names under which characters are saved, which is how the figure to show
  // is found. An empty store gives princess2.
  for (const char* name : {"princess2", "nvgau", "nvgirl"}) rr::GameObject::Create(name, &all);
  auto& figure = holder.AddComponent<ShowCharacterinmenulost>();
  figure.allplayer = &all;
  rr::Engine::RunFrames(1);
  EXPECT_TRUE(all.FindChild("princess2")->activeSelf());
  EXPECT_FALSE(all.FindChild("nvgau")->activeSelf());

  managerdata::manager->Setnowcharacter("nvgau");
  // Changing the selection alone is not relied on to switch the figure; hiding and showing the
  // holder is. No frame runs in between, so the switch happens within SetActive itself.
  holder.SetActive(false);
  holder.SetActive(true);
  EXPECT_TRUE(all.FindChild("nvgau")->activeSelf());
  EXPECT_FALSE(all.FindChild("princess2")->activeSelf());
  EXPECT_FALSE(all.FindChild("nvgirl")->activeSelf());
}

TEST_F(ShopFigures, TheCharacterViewFollowsTheSwitchAfterItsFirstStart) {
  auto& ui = rr::GameObject::Create("UImanager").AddComponent<UImanager>();
  rr::GameObject& view = rr::GameObject::Create("showPlayeronlost");
  ui.showPlayeronlost = &view;
  // Set by hand before the component is added, because the switch reaches the view through this
  // static pointer.
  UImanager::uimanager = &ui;
  view.SetActive(false);
  rr::GameObject& holder = rr::GameObject::Create("lostview");
  // Adding the component to an active object already enables it, but intshow is not yet set, so
  // the view stays hidden.
  auto& onOff = holder.AddComponent<ShowCcterlost>();
  EXPECT_FALSE(view.activeSelf()) << "the scene's own first enabling shows nothing";
  rr::Engine::RunFrames(1);
  // The first frame sets intshow; from here on the view follows the holder both ways.
  ASSERT_TRUE(onOff.intshow);
  holder.SetActive(false);
  EXPECT_FALSE(view.activeSelf());
  holder.SetActive(true);
  EXPECT_TRUE(view.activeSelf());
  holder.SetActive(false);
  EXPECT_FALSE(view.activeSelf());
}

TEST_F(ShopFigures, OnOnlyWhileInViewAndATapIsLogged) {
  rr::Culling::Reset();
  rr::Culling::Install();
  rr::Input::SetScreenSize(540, 960);
  rr::GameObject& lens = rr::GameObject::Create("Main Camera");
  lens.setTag("MainCamera");
  lens.AddComponent<rr::Camera>();
  rr::GameObject& thing = rr::GameObject::Create("thing");
  // In front of the lens, which stands at the origin and looks along +z.
  thing.transform().setPosition({0, 0, 10});
  thing.AddComponent<rr::BoxCollider>();
  // The object needs something to draw, as being in view is judged by its renderer.
  thing.AddComponent<rr::MeshRenderer>(rr::Mesh::Add(rr::MeshBuilder().Box(rr::Vec3(0), rr::Vec3(1), rr::Vec4(1)).Build()),
                                       rr::Material{});
  auto& seen = thing.AddComponent<Showhide>();
  thing.AddComponent<Pausegame>();
  rr::Log::StartCapture();
  rr::Engine::RunFrames(2);
  EXPECT_TRUE(seen.enabled());
  EXPECT_TRUE(rr::Log::CapturedContains("lock here"));
  // The same distance behind the lens: out of view, so the component is switched off while its
  // object stays active.
  thing.transform().setPosition({0, 0, -10});
  rr::Engine::RunFrames(2);
  EXPECT_FALSE(seen.enabled());
  // The handler is called directly, so this checks its log line and not the path from a touch to
  // the collider.
  thing.GetComponent<Pausegame>()->OnMouseDown();
  EXPECT_TRUE(rr::Log::CapturedContains("dddsadasdadadada"));
}

}  // namespace
}  // namespace game::test
