#pragma once
// A scene with the advert layer on scripted services: the ad network, the web, the phone and the
// social network are fakes; the app-wide advert state starts fresh each test.
#include <gtest/gtest.h>

#include "ads/AdsController.h"
#include "ads/N_IronSorce.h"
#include "ads/crosspromoHelper.h"
#include "platform/ads/FakeAdMediationSdk.h"
#include "platform/android/FakeAndroidServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/settings/Settings.h"
#include "platform/social/FakeSocialSdk.h"
#include "support/EngineFixture.h"

namespace game::test {

class AdsFixture : public rr::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    rr::Input::SetScreenSize(540, 960);
    rr::ui::UiSystem::Install(/*drawing=*/false);
    rr::AdMediationSdk::SetCurrent(&sdk);
    rr::AdMediationSdk::Install();
    rr::HttpClient::SetCurrent(&web);
    rr::HttpClient::Install();
    rr::AndroidServices::SetCurrent(&android);
    rr::SocialSdk::SetCurrent(&social);
    rr::Settings::SetCurrent(settings());
    // The wrapper lives for the app; each test starts it from a fresh state on its fresh network.
    N_IronSorce::Instance()->hasad = false;
    N_IronSorce::Instance()->errorcode = 0;
    crosspromoHelper::Reset();
    rr::Log::StartCapture();
    rr::Log::SetEchoToStderr(false);
  }
  void TearDown() override {
    rr::Log::SetEchoToStderr(true);
    EngineFixture::TearDown();
    rr::AdMediationSdk::SetCurrent(nullptr);
    rr::HttpClient::SetCurrent(nullptr);
    rr::AndroidServices::SetCurrent(nullptr);
    rr::SocialSdk::SetCurrent(nullptr);
    rr::Settings::SetCurrent(rr::Settings{});
    crosspromoHelper::Reset();
  }
  virtual rr::Settings settings() const {
    rr::Settings s;
    s.storeAppDetailsUrl = "https://store.test/details";
    s.packageId = "com.railrush.test";
    return s;
  }

  // The game's canvas, as the interface builds it.
  rr::GameObject& canvas() {
    if (rr::GameObject* c = rr::GameObject::Find("Canvas")) return *c;
    rr::GameObject& c = rr::GameObject::Create("Canvas");
    c.AddComponent<rr::ui::Canvas>();
    return c;
  }

  static void frames(int n) { rr::Engine::RunFrames(n); }
  static void seconds(double s) { rr::Engine::RunSeconds(s); }
  static size_t logged(std::string_view fragment) {
    size_t n = 0;
    for (const std::string& line : rr::Log::Captured()) n += line.find(fragment) != std::string::npos;
    return n;
  }
  static size_t childrenOf(const char* name) {
    rr::GameObject* o = rr::GameObject::Find(name);
    return o ? o->transform().children().size() : 0;
  }

  rr::FakeAdMediationSdk sdk;
  rr::FakeHttpClient web;
  rr::FakeAndroidServices android;
  rr::FakeSocialSdk social;
};

}  // namespace game::test
