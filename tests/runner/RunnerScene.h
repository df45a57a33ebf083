#pragma once
// The runner as the game builds it, on its ground, with a fresh save in memory and the shared run
// state put back to a new scene's. Tests drive it frame by frame on the real physics.
#include <memory>
#include <string>

#include "content/RunnerContent.h"
#include "content/RunnerGround.h"
#include "data/managerdata.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Time.h"
#include "platform/store/SqliteStore.h"
#include "runner/Playermuving.h"
#include "support/EngineFixture.h"
#include "track/Manageritem.h"
#include "ui/UImanager.h"

namespace game::test {

class RunnerScene : public rr::test::EngineFixture {
 protected:
  static constexpr int kScreenW = 540, kScreenH = 960;

  void SetUp() override {
    EngineFixture::SetUp();
    store_ = rr::SqliteStore::OpenInMemory();
    rr::KeyValueStore::SetCurrent(store_.get());
    Manageritem::giay = Manageritem::x2coin = Manageritem::hutcoin = Manageritem::baycoin = false;
    Manageritem::baylongcoin = Manageritem::van = Manageritem::box = Manageritem::usingbayitembuy = false;
    Playermuving::speedmuving = 15;
    UImanager::coinmuving = UImanager::coin = 0;
    UImanager::getvan = false;
    rr::Input::Reset();
    rr::Input::SetScreenSize(kScreenW, kScreenH);
  }

  void TearDown() override {
    EngineFixture::TearDown();
    rr::KeyValueStore::SetCurrent(nullptr);
    store_.reset();
  }

  // Builds the scene; a test may write the save first (the selected character, say).
  void Build() {
    rr::Engine::BeginConstruction();
    rr::GameObject::Create("managerdata").AddComponent<managerdata>();
    content::BuildRunnerGround();
    runnerObject_ = &content::BuildRunner();
    rr::Engine::EndConstruction();
    runner_ = Playermuving::player;
    ASSERT_NE(runner_, nullptr);
  }

  // Live on the ground at full speed, as a run is once the start ramp is done.
  void GoLive(float z = 20) {
    runner().transform().setPosition({0, 0.8f, z});
    runner().rb->setVelocity({0, 0, 0});
    Playermuving::isplay = true;
    Playermuving::speedmuving = 15;
    rr::Engine::RunFrames(3);  // settle on the ground
  }

  Playermuving& runner() { return *runner_; }
  rr::Vec3 pos() { return runner().transform().position(); }
  rr::Vec3 vel() { return runner().rb->velocity(); }
  managerdata& data() { return *managerdata::manager; }
  rr::KeyValueStore& save() { return *store_; }

  void Frames(int n) { rr::Engine::RunFrames(n); }
  void Seconds(double s) { rr::Engine::RunSeconds(s); }

  std::unique_ptr<rr::SqliteStore> store_;
  rr::GameObject* runnerObject_ = nullptr;
  Playermuving* runner_ = nullptr;
};

}  // namespace game::test
