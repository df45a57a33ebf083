#pragma once
// The whole game scene as the program builds it, headless, on a save in memory, with the shared
// run state put back to a fresh launch's. Tests press widgets by name and read what the player
// would see: which panels are up and what their texts say.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chaser/emty.h"
#include "content/GameScene.h"
#include "data/managerdata.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointerGestures.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/store/SqliteStore.h"
#include "replay/WatchAgain.h"
#include "runner/Playermuving.h"
#include "support/EngineFixture.h"
#include "track/Makesupway.h"
#include "track/Manageritem.h"
#include "ui/UImanager.h"

namespace game::test {

class FlowScene : public rr::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    rr::Log::SetEchoToStderr(false);
    store_ = rr::SqliteStore::OpenInMemory();
    rr::KeyValueStore::SetCurrent(store_.get());
    Manageritem::giay = Manageritem::x2coin = Manageritem::hutcoin = Manageritem::baycoin = false;
    Manageritem::baylongcoin = Manageritem::van = Manageritem::box = Manageritem::usingbayitembuy = false;
    Playermuving::isplay = false;
    Playermuving::speedmuving = 15;
    UImanager::coinmuving = UImanager::coin = 0;
    UImanager::getvan = UImanager::selectkey = false;
    UImanager::coinforuplv = 5000;
    // No crash to watch again and no replay asked for, whatever the last test left.
    WatchAgain::Reset();
    rr::Input::Reset();
    rr::Input::SetScreenSize(540, 960);
    rr::ui::UiSystem::Install(drawing());
  }
  // Headless, the toolkit places the widgets without laying out texts or making quads.
  virtual bool drawing() const { return false; }

  void TearDown() override {
    EngineFixture::TearDown();
    rr::Log::SetEchoToStderr(true);
    rr::KeyValueStore::SetCurrent(nullptr);
    store_.reset();
  }

  // The game scene; a test may write the save first (a best score, keys, a finished tutorial).
  void Build() {
    rr::Engine::BeginConstruction();
    content::BuildGameScene();
    rr::Engine::EndConstruction();
    rr::Engine::RunFrames(1);
    ASSERT_NE(UImanager::uimanager, nullptr);
    ASSERT_NE(Playermuving::player, nullptr);
  }

  // Past the 15 s loading bar, on the main menu.
  void BuildToMenu() {
    Build();
    Seconds(15.3);
    ASSERT_TRUE(Shown("panelmain"));
  }

  UImanager& ui() { return *UImanager::uimanager; }
  Playermuving& runner() { return *Playermuving::player; }
  managerdata& data() { return *managerdata::manager; }
  rr::KeyValueStore& save() { return *store_; }

  void Frames(int n) { rr::Engine::RunFrames(n); }
  void Seconds(double s) { rr::Engine::RunSeconds(s); }
  // Seconds of the game's clock, whatever pace the run has reached.
  void GameSeconds(double s) {
    for (double t = 0; t < s;) {
      rr::Engine::RunFrames(1);
      t += rr::Time::deltaTime();
    }
  }

  void Press(const std::string& name) {
    std::string why;
    ASSERT_TRUE(rr::ui::PressByName(name, &why)) << name << ": " << why;
  }

  // A tap where the widget is drawn, through the pointer as a player's finger: press, release, and
  // a frame for the click to act.
  void TapOn(const std::string& name) {
    rr::Vec2 at;
    std::string why;
    ASSERT_TRUE(rr::ui::UiSystem::TapPointOf(name, at, &why)) << name << ": " << why;
    rr::PointerGestures::QueueTap(at.x, at.y);
    Frames(3);
  }
  void Swipe(rr::SwipeDir dir) {
    rr::PointerGestures::QueueSwipe(dir);
    Frames(6);
  }
  // The widget a tap on `name` reaches, or a note of why there is none.
  static std::string TopOf(const std::string& name) {
    for (const auto& w : rr::ui::UiSystem::Widgets())
      if (w.name == name) return w.top;
    return "(not listed)";
  }
  // Every widget on screen answers a tap at its own centre: nothing covers another.
  static void ExpectEveryWidgetOnTop() {
    for (const auto& w : rr::ui::UiSystem::Widgets())
      EXPECT_EQ(w.top, w.name) << w.name << " on " << w.canvas << " is covered";
  }

  static bool Shown(const std::string& panel) {
    const std::vector<std::string> shown = rr::ui::ShownPanels();
    return std::find(shown.begin(), shown.end(), panel) != shown.end();
  }
  static bool Active(const std::string& name) {
    rr::GameObject* o = rr::GameObject::Find(name);
    return o && o->activeInHierarchy();
  }
  static std::string TextOf(const std::string& name) {
    for (rr::GameObject* o : rr::GameObject::All())
      if (o->name() == name)
        if (auto* t = o->GetComponent<rr::ui::Text>()) return t->text();
    ADD_FAILURE() << "no text named " << name;
    return {};
  }

  // The runner holds still and leaves the score to the test; the HUD goes on as in a live run.
  void FreezeRunnerLive() {
    runner().setEnabled(false);
    Playermuving::isplay = true;
  }

  // Dies where it runs, as a deadly contact ends the run.
  void Die() {
    ASSERT_TRUE(Playermuving::isplay);
    runner().enterthedie();
  }

  std::unique_ptr<rr::SqliteStore> store_;
};

}  // namespace game::test
