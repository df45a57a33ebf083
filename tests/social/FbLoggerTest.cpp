// The event logger: initialising the network, app events, the share sheet and the store and privacy
// links.
#include "social/FbLogger.h"

#include <gtest/gtest.h>

#include "social/SocialFixture.h"

namespace game::test {
namespace {

// The tests call the logger singleton directly or press the menu's buttons, then read the result
// from what the fixture's fakes recorded: the network's init and activation counts and its events,
// the phone's shares and opened addresses, and the captured log. Only the button test needs the
// screens built.
class FbLoggerTest : public SocialFixture {};

TEST_F(FbLoggerTest, IniInitialisesOnceThenOnlyActivates) {
  FbLogger::Instance().ini();
  EXPECT_EQ(social.initCalls, 1);
  EXPECT_EQ(social.initLocales, std::vector<std::string>{"en_US"});
  EXPECT_EQ(social.activations, 0) << "activated when the network is ready";
  Run(0.05);
  EXPECT_EQ(social.activations, 1);
  FbLogger::Instance().ini();
  EXPECT_EQ(social.initCalls, 1);
  // No frames run between the second call and this check: with the network ready, the activation
  // happens inside ini itself, taking the count from 1 to 2.
  EXPECT_EQ(social.activations, 2);
  EXPECT_EQ(&FbLogger::Instance(), &FbLogger::Instance());
}

TEST_F(FbLoggerTest, EventsGoToTheNetworkAsTheyAre) {
  for (const char* e : {"loadAd", "displayad", "SA On PlayBtn", "SA On PauseBtn"}) FbLogger::logEvent(e);
  EXPECT_EQ(social.events, (std::vector<std::string>{"loadAd", "displayad", "SA On PlayBtn", "SA On PauseBtn"}));
}

TEST_F(FbLoggerTest, TheShareSheetAndTheLinksFromTheMenu) {
  Build();
  OpenShareSheet();
  for (const char* button : {"btnshareapp", "btnrateus", "btnmoreapps", "btnprivacy"}) ASSERT_TRUE(Press(button));
  const std::string page = "https://play.google.com/store/apps/details?id=com.railrush.game";
  ASSERT_EQ(android.shares.size(), 1u);
  EXPECT_EQ(android.shares[0].title, "Share");
  EXPECT_EQ(android.shares[0].text, "Check out Rail Rush? \n" + page);
  // Rate us and more apps both lead to the store page, so it is expected twice. The share goes to
  // the phone's share list instead.
  EXPECT_EQ(android.opened, (std::vector<std::string>{page, page, "https://railrush.example/privacy"}));
}

TEST_F(FbLoggerTest, WithoutAddressesTheLinksOpenNothing) {
  rr::Settings settings;
  settings.storeAppDetailsUrl.clear();
  // Clearing both also covers addresses a fresh Settings may start with.
  settings.privacyUrl.clear();
  rr::Settings::SetCurrent(settings);
  FbLogger::Instance().MoreApps();
  FbLogger::Instance().PrivacyPolicy();
  EXPECT_TRUE(android.opened.empty());
  EXPECT_TRUE(rr::Log::CapturedContains("store page: no store address or package is set"));
  EXPECT_TRUE(rr::Log::CapturedContains("privacy policy: no address is set"));
}

}  // namespace
}  // namespace game::test
