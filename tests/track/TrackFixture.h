#pragma once
// A game scene's track on its own: the real generator with the real templates, a save store in
// memory, and a bare runner that the test moves by hand.
#include <memory>

#include "content/Track.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "runner/Playermuving.h"
#include "support/EngineFixture.h"
#include "track/Makesupway.h"
#include "track/Manageritem.h"

namespace game::test {

class TrackFixture : public rr::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    store_ = rr::SqliteStore::OpenInMemory();
    rr::KeyValueStore::SetCurrent(store_.get());
    rr::Random::Seed(20261223);
    Manageritem::baylongcoin = false;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    rr::KeyValueStore::SetCurrent(nullptr);
    Manageritem::baylongcoin = false;
    Makesupway::backtobehigh = 1;
  }

  // The track as the game scene has it; `tutorial` leaves the key "hd" out.
  Makesupway& BuildTrack(bool tutorial = false) {
    if (!tutorial) store_->SetInt("hd", 1);
    content::BuildTrack();
    rr::Engine::RunFrames(1);  // start-up
    return *Makesupway::makemap;
  }

  // The initial build, the pool build chain and the first groups (about 4 s).
  void RunStartUp() { rr::Engine::RunSeconds(5); }

  // A runner standing at the start line; tests move it.
  Playermuving& Runner(float z = 0) {
    rr::GameObject& o = rr::GameObject::Create("runner");
    o.transform().setPosition({0, 0.8f, z});
    auto& p = o.AddComponent<Playermuving>();
    rr::Engine::RunFrames(1);
    return p;
  }
  static void MoveRunner(float z) {
    rr::Transform& t = Playermuving::player->transform();
    const rr::Vec3 p = t.position();
    t.setPosition({p.x, p.y, z});
  }

  std::unique_ptr<rr::SqliteStore> store_;
};

inline float Z(const rr::Ref<rr::GameObject>& o) { return o->transform().position().z; }
inline rr::Vec3 Pos(const rr::Ref<rr::GameObject>& o) { return o->transform().position(); }

}  // namespace game::test
