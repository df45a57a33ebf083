// The program's services on the desktop: made current together, the maker's bridge answered by the
// house-ad network, and nothing left current once they go.
#include <gtest/gtest.h>

#include "platform/ads/DesktopServices.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/android/AndroidServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/settings/Settings.h"
#include "support/EngineFixture.h"

namespace rr::test {
namespace {

class ProgramServices : public EngineFixture {};

TEST_F(ProgramServices, TheyAreCurrentForTheirLifeAndTheBridgeReachesTheHouseAds) {
  Settings s;
  s.houseAdFillRate = 0;
  Settings::SetCurrent(s);
  HttpClient* before = &HttpClient::Current();
  {
    DesktopServices services({.headless = true, .seed = 3});
    EXPECT_EQ(&AdMediationSdk::Current(), &services.ads());
    EXPECT_NE(&HttpClient::Current(), before);

    Log::StartCapture();
    AndroidServices& android = AndroidServices::Current();
    android.CallStatic("network.drovantel.com.plenwick.AndrodiHostBrigde", "LogEvent", android.CurrentActivity(),
                       {"visit app from banner"});
    // A headless run opens nothing outside the game.
    EXPECT_TRUE(android.OpenUrl("https://example.org/"));
    EXPECT_TRUE(Log::CapturedContains("maker's event: visit app from banner"));
    EXPECT_TRUE(Log::CapturedContains("not launched"));

    // The fill rate comes from the settings: none fill here.
    int failed = 0;
    services.ads().Subscribe(InterstitialEvent::LoadFailed, this, [&](const AdError&) { ++failed; });
    services.ads().LoadInterstitial();
    Engine::RunSeconds(1);
    EXPECT_EQ(failed, 1);
    Log::StopCapture();
  }
  EXPECT_EQ(&HttpClient::Current(), before);
  EXPECT_FALSE(AdMediationSdk::Current().IsInterstitialReady());
  Settings::SetCurrent(Settings{});
}

}  // namespace
}  // namespace rr::test
