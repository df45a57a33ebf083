/*
 * Gives the social tests a world they control: SetUp makes the fake web, network and phone current
 * and opens a save in a temporary directory, and TearDown undoes it. A test first scripts replies
 * and saved values, then calls Build, presses buttons by name, and runs frames so that replies and
 * timers can act. The fakes are members, so what they recorded can be read directly. Tests that
 * shut the engine down must install the UI and the web client again before the next Build.
 */
#pragma once
// The social screens as the game builds them, on a fresh save in a temporary directory, with a
// scripted social network, web and phone. The connectivity page answers unless a test cuts it.
#include <memory>
#include <string>

#include "content/SocialPanels.h"
#include "data/managerdata.h"
#include "platform/android/FakeAndroidServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/settings/Settings.h"
#include "platform/social/FakeSocialSdk.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempSaveDir.h"
#include "social/BuyADS.h"
#include "social/fb.h"
#include "support/EngineFixture.h"

namespace game::test {

class SocialFixture : public rr::test::EngineFixture {
 protected:
  static constexpr const char* kConnectivity = "http://connectivity.test/";
  static constexpr const char* kScores = "/app/scores?fields=score,user.Limit(30)";

  void SetUp() override {
    EngineFixture::SetUp();
    rr::Log::SetEchoToStderr(false);
    rr::Log::StartCapture();
    rr::Input::Reset();
    rr::Input::SetScreenSize(540, 960);
    rr::ui::UiSystem::Install(/*drawing=*/false);
    rr::HttpClient::SetCurrent(&http);
    rr::HttpClient::Install();
    rr::SocialSdk::SetCurrent(&social);
    rr::AndroidServices::SetCurrent(&android);
    rr::Settings settings;
    settings.connectivityTestUrl = kConnectivity;
    settings.privacyUrl = "https://railrush.example/privacy";
    rr::Settings::SetCurrent(settings);
    http.Reply(kConnectivity, "<html>ok</html>");
    OpenStore();
  }

  void TearDown() override {
    // The engine goes first, while the fakes and the save are still current, so objects that use
    // them while being torn down still find them.
    EngineFixture::TearDown();
    rr::Log::SetEchoToStderr(true);
    rr::HttpClient::SetCurrent(nullptr);
    rr::SocialSdk::SetCurrent(nullptr);
    rr::AndroidServices::SetCurrent(nullptr);
    rr::Settings::SetCurrent(rr::Settings{});
    rr::KeyValueStore::SetCurrent(nullptr);
    store_.reset();
  }

  void CloseStore() {
    // The current store is a plain pointer to the object store_ owns, so it is cleared before that
    // object is destroyed. RewardKillTest closes the save this way before forking, and the child
    // opens its own.
    rr::KeyValueStore::SetCurrent(nullptr);
    store_.reset();
  }
  const std::string& dataDir() const { return dir_.dir(); }

  void OpenStore() {
    // The old store is closed before the same directory is opened again, so a second call reads
    // back what reached the disk.
    rr::KeyValueStore::SetCurrent(nullptr);
    store_.reset();
    store_ = rr::SqliteStore::Open(dir_.dir());
    rr::KeyValueStore::SetCurrent(store_.get());
  }
  rr::KeyValueStore& store() { return *store_; }

  // The player's data, then the social screens.
  void Build() {
    rr::Engine::BeginConstruction();
    rr::GameObject::Create("managerdata").AddComponent<managerdata>();
    rr::Engine::EndConstruction();
    content::BuildSocial();
    rr::Engine::RunFrames(1);
    // A fatal assertion here leaves Build only, not the test that called it.
    ASSERT_NE(fb::checkloging, nullptr);
    ASSERT_NE(BuyADS::Instance, nullptr);
  }
  fb& panel() { return *fb::checkloging; }
  BuyADS& coins() { return *BuyADS::Instance; }

  // The menu's buttons open the screens.
  void OpenFreeCoins() { ASSERT_TRUE(Press("btnfreecoins")); }
  void OpenShareSheet() { ASSERT_TRUE(Press("btnsharesheet")); }

  void Offline() { http.ReplyError(kConnectivity, "Could not resolve host"); }
  static void Run(double seconds) { rr::Engine::RunSeconds(seconds); }
  static bool Press(const std::string& name, std::string* why = nullptr) {
    return rr::ui::UiSystem::PressByName(name, why);
  }
  static rr::GameObject& Named(const std::string& name) {
    // Objects already marked for destruction are skipped, so after a rebuild the name finds the
    // live one.
    for (rr::GameObject* o : rr::GameObject::All())
      if (o->name() == name && !o->destroyPending()) return *o;
    ADD_FAILURE() << "no object " << name;
    static rr::GameObject* none = nullptr;
    return *none;
  }
  static bool Shown(const std::string& name) { return Named(name).activeInHierarchy(); }
  int Coins() { return store().GetInt("coin"); }

  // What the network answers for a logged-in player called `name`.
  void ScriptPlayer(const std::string& name) {
    social.ReplyJson("/me", R"({"id":"7","name":")" + name + R"("})");
    social.ReplyPicture(fb::kAvatarPath, 128, 128, 10, 20, 30);
  }

  rr::FakeHttpClient http;
  rr::FakeSocialSdk social;
  rr::FakeAndroidServices android;

 private:
  rr::testing::TempSaveDir dir_;
  // Declared after dir_, so it is destroyed before the directory it lives in.
  std::unique_ptr<rr::SqliteStore> store_;
};

}  // namespace game::test
