// The cross-promotion views against the local service: the shared rotation, the list fetched once
// and reused, the banner's backgrounds, the splash's two downloads, and what a tap opens.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "ads/AdsFixture.h"
#include "ads/crossPromo_IconAd.h"
#include "ads/crossPromo_pannel.h"
#include "ads/crossPromo_splashAd.h"
#include "ads/crosspromobanner.h"
#include "content/CrossPromoContent.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TextureRegistry.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/LocalService.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// These tests run the views against a real local service over curl, with the phone and the social
// network still faked. One service process is shared by the whole suite, so its request counts
// keep growing and each test compares them with a snapshot taken in SetUp. Replies arrive in wall
// time while rotations follow game time: until() waits for the first, seconds() moves the second.
// The rotation counter is shared by the views, so the order in which a test creates them decides
// which app each one shows.
class CrossPromoService : public AdsFixture {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test programs running at the same time from writing to each other's
    // file.
    dataFile = fs::temp_directory_path() / ("rr-crosspromo-" + std::to_string(::getpid()) + ".json");
    // Three apps for this game (the second with no package), and the splash's one.
    std::ofstream(dataFile) << R"({
      "inapp": {"com.railrush.test": [
        {"Package": "com.maker.city", "HeaderImage": "{base}/pictures/citydash.png", "icon": "{base}/pictures/citydash-icon.png"},
        {"Package": "", "HeaderImage": "{base}/pictures/skyhop.png", "icon": "{base}/pictures/skyhop-icon.png"},
        {"Package": "com.maker.maze&more", "HeaderImage": "{base}/pictures/coinmaze.png", "icon": "{base}/pictures/coinmaze-icon.png"}]},
      "scrape": {"com.railrush.test": {"pakagenname": "com.maker.sky", "url": "{base}/pictures/skyhop.png", "bit": 3}}})";
    // The temporary stream above is closed at the end of its statement, so the file is complete
    // before the service is started on it.
    service = new rr::test::LocalService(rr::test::SourceDir() + "/tools/crosspromo/crosspromo_service.py",
                                         {"--data", dataFile.string(), "--with-parent", "--log-level", "warning",
                                          "--rate-per-address", "0"});
  }
  static void TearDownTestSuite() {
    // The service goes first, then the file it was started on.
    delete service;
    fs::remove(dataFile);
  }
  void SetUp() override {
    AdsFixture::SetUp();
    ASSERT_TRUE(service->running()) << service->error();
    // Replaces the fake web client that the base SetUp has just installed. The base TearDown
    // clears the current client before this fixture's curl member is destroyed.
    rr::HttpClient::SetCurrent(&curl);
    statsBefore = stats();
  }
  // Called from inside the base SetUp, so the service must already exist by then; SetUpTestSuite
  // sees to that.
  rr::Settings settings() const override {
    rr::Settings s = AdsFixture::settings();
    s.crossPromoBaseUrl = service->base();
    return s;
  }

  // Frames until `done` holds, for at most 10 s of wall time.
  template <class Done>
  bool until(Done done) {
    // The limit is in wall time because the replies come from another process. The condition is
    // tested before the first frame, so one that already holds runs none.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // How many times the service was asked for `path` during this test.
  int asked(const std::string& path) {
    // A path missing from either snapshot counts as 0. With 3 requests before the test and 4 now,
    // the answer is 1.
    const nlohmann::json now = stats();
    return now.value(path, 0) - statsBefore.value(path, 0);
  }
  // Polls the client directly and runs no frames, so reading the counts does not move the
  // rotations on.
  nlohmann::json stats() {
    std::optional<rr::HttpResponse> r;
    curl.Get(service->base() + "/stats", [&](rr::HttpResponse&& reply) { r = std::move(reply); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!r && std::chrono::steady_clock::now() < end) {
      curl.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json::object();
  }
  template <class C>
  C& make(const rr::Prefab& prefab) {
    // The component must sit on the object that Instantiate returns; the result is dereferenced
    // without a check.
    return *rr::Instantiate(prefab, &canvas()).GetComponent<C>();
  }
  // A view with no children counts as not shown, and one inactive child is enough to make the
  // answer false.
  static bool childrenShown(const rr::Component& c) {
    const auto& kids = c.gameObject().transform().children();
    if (kids.empty()) return false;
    for (rr::Transform* t : kids)
      if (!t->gameObject().activeSelf()) return false;
    return true;
  }
  // Null while the view has no image or the registry has no texture for it, so tests can use it as
  // the condition to wait for.
  static const rr::Texture* shownPicture(const rr::Ref<rr::ui::Image>& image) {
    return image ? rr::TextureRegistry::Get(image->texture()) : nullptr;
  }

  static fs::path dataFile;
  // Owned by the suite: made in SetUpTestSuite, deleted in TearDownTestSuite.
  static rr::test::LocalService* service;
  rr::CurlHttpClient curl;
  nlohmann::json statsBefore;
};
fs::path CrossPromoService::dataFile;
rr::test::LocalService* CrossPromoService::service = nullptr;

TEST_F(CrossPromoService, StartingARotatingViewTakesTwoAppsAndTheNextViewReusesTheList) {
  auto& icon = make<crossPromo_IconAd>(content::CrossPromoIconPrefab());
  // The list has not arrived yet, and until it does the view keeps its children hidden.
  EXPECT_FALSE(childrenShown(icon));
  ASSERT_TRUE(until([] { return crosspromoHelper::HasApps(); }));
  frames(1);
  // Draws 0 (the first fill) and 1 (the rotation's first step, at once).
  ASSERT_TRUE(icon.model);
  EXPECT_EQ(icon.model->icon, service->base() + "/pictures/skyhop-icon.png");
  EXPECT_EQ(crosspromoHelper::counter, 2);
  EXPECT_TRUE(childrenShown(icon));

  // The panel shows at once from the list in hand, with draws 2 and 0.
  auto& panel = make<crossPromo_pannel>(content::CrossPromoPanelPrefab());
  EXPECT_TRUE(childrenShown(panel));
  ASSERT_TRUE(panel.model);
  EXPECT_EQ(panel.model->Package, "com.maker.city");
  // The counter is not wrapped at the end of the list; the draw number modulo the list size picks
  // the app. The panel took draws 2 and 3, and 3 % 3 = 0 gives the first app.
  EXPECT_EQ(crosspromoHelper::counter, 4);
  EXPECT_EQ(asked("/inapp/com.railrush.test"), 1);

  // Their pictures arrive: the icon's small one, the panel's header.
  ASSERT_TRUE(until([&] { return shownPicture(icon.button) && shownPicture(panel.button); }));
  // The widths tell the two kinds of picture apart: 64 for an icon, 256 for a header.
  EXPECT_EQ(shownPicture(icon.button)->width, 64);
  EXPECT_EQ(shownPicture(panel.button)->width, 256);

  // Every 7 s each moves on; a rotation of one advances the other.
  seconds(7.05);
  // Slightly more than one period has passed, so the icon and the panel have each taken one draw:
  // 4 + 2 = 6.
  EXPECT_EQ(crosspromoHelper::counter, 6);
  EXPECT_EQ(icon.model->Package, "");                    // draw 4: app 1
  EXPECT_EQ(panel.model->Package, "com.maker.maze&more");  // draw 5: app 2
}

TEST_F(CrossPromoService, RotationsReplaceTheirPicturesWithoutPilingTexturesUp) {
  auto& icon = make<crossPromo_IconAd>(content::CrossPromoIconPrefab());
  ASSERT_TRUE(until([&] { return shownPicture(icon.button) != nullptr; }));
  // The baseline is taken with the first picture already in place, so later rotations must replace
  // a texture and not add one.
  const int textures = rr::TextureRegistry::count();
  // Draws 0 and 1 are spent at the start, so the view shows draw 1 and then 2, 3, 4 and 5: apps 1,
  // 2, 0, 1, 2.
  for (int i = 0; i < 4; ++i) {
    // Read before the rotation. Otherwise the wait below could be satisfied by the picture already
    // on show. The number grows on every rotation here, even when an app comes back and the
    // service is not asked again, so it does not count network requests.
    const uint64_t before = icon.picture().downloads();
    seconds(crosspromoHelper::swipedelay);
    ASSERT_TRUE(until([&] { return icon.picture().downloads() > before && shownPicture(icon.button); }));
    frames(30);
  }
  EXPECT_EQ(rr::TextureRegistry::count(), textures);
  // Five showings of three apps: a rotation that comes back to an app asks the network nothing.
  for (const char* app : {"citydash", "skyhop", "coinmaze"})
    EXPECT_LE(asked(std::string("/pictures/") + app + "-icon.png"), 1) << app;
  rr::Engine::Destroy(&icon.gameObject());
  frames(1);
  // Destroying the view releases the one texture it held.
  EXPECT_EQ(rr::TextureRegistry::count(), textures - 1);
}

TEST_F(CrossPromoService, TheBannerFetchesEachTimeAndCyclesItsBackgroundsFromTheSecond) {
  auto& first = make<crosspromobanner>(content::CrossPromoBannerPrefab());
  ASSERT_TRUE(until([&] { return childrenShown(first); }));
  auto& second = make<crosspromobanner>(content::CrossPromoBannerPrefab());
  ASSERT_TRUE(until([&] { return childrenShown(second); }));
  // The second banner asks again although a list is already in hand, unlike the icon and the
  // panel.
  EXPECT_EQ(asked("/inapp/com.railrush.test"), 2);
  // Only the first banner may go on rotating, as the count of log lines below has to be its own.
  rr::Engine::Destroy(&second.gameObject());

  const std::vector<int>& bgs = first.bgs;
  ASSERT_EQ(bgs.size(), 3u);
  EXPECT_EQ(first.banner->texture(), bgs[0]);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    seconds(crosspromobanner::kRotationSeconds);
    seen.push_back(first.banner->texture());
  }
  // Starting from bgs[0], four steps give 1, 2, 0, 1, so the cycle wraps after the third
  // background.
  EXPECT_EQ(seen, (std::vector<int>{bgs[1], bgs[2], bgs[0], bgs[1]}));
  EXPECT_EQ(logged("udpated"), 4u);
  EXPECT_TRUE(childrenShown(first));
}

// The splash shows its app's picture twice (the card and the icon): it is downloaded once.
TEST_F(CrossPromoService, TheSplashShowsOneAppAndDownloadsItsPictureOnce) {
  auto& splash = make<crossPromo_splashAd>(content::CrossPromoSplashPrefab());
  ASSERT_TRUE(until([&] { return splash.Game_Name->text() == "New Free Games"; }));
  ASSERT_TRUE(splash.model);
  EXPECT_EQ(splash.model->pakagenname, "com.maker.sky");
  EXPECT_EQ(splash.model->bit, 3);
  EXPECT_TRUE(childrenShown(splash));
  EXPECT_EQ(logged(service->base() + "/scrape/com.railrush.test"), 1u);
  ASSERT_TRUE(shownPicture(splash.button));
  ASSERT_TRUE(shownPicture(splash.Game_Icon));
  EXPECT_EQ(asked("/pictures/skyhop.png"), 1);
  // The splash is filled from /scrape alone and never touches the app list.
  EXPECT_EQ(asked("/inapp/com.railrush.test"), 0);
  // It never rotates.
  seconds(8);
  // The 8 s are longer than the 7 s after which the icon and the panel move on.
  EXPECT_EQ(asked("/pictures/skyhop.png"), 1);
  EXPECT_EQ(asked("/scrape/com.railrush.test"), 1);

  splash.BannerClick();
  ASSERT_EQ(android.opened.size(), 1u);
  EXPECT_EQ(android.opened[0], "https://store.test/details?id=com.maker.sky");
  ASSERT_EQ(android.calls.size(), 1u);
  EXPECT_EQ(android.calls[0].method, "LogEvent");
  EXPECT_EQ(android.calls[0].args, std::vector<std::string>{"visit app from big banner"});
}

TEST_F(CrossPromoService, TapsOpenTheShownAppsStorePageAndReportVisitsButTheIconsTap) {
  auto& icon = make<crossPromo_IconAd>(content::CrossPromoIconPrefab());
  ASSERT_TRUE(until([&] { return icon.model.has_value(); }));
  // The list is in hand, so the panel takes its two draws at once, before the banner is made.
  // Creating them in another order would change the apps expected below.
  auto& panel = make<crossPromo_pannel>(content::CrossPromoPanelPrefab());
  auto& banner = make<crosspromobanner>(content::CrossPromoBannerPrefab());
  ASSERT_TRUE(until([&] { return banner.model.has_value(); }));
  // Draws: icon 0, 1; panel 2, 0; banner 1 (the app with no package).
  ASSERT_EQ(icon.model->Package, "");
  ASSERT_EQ(panel.model->Package, "com.maker.city");
  ASSERT_EQ(banner.model->Package, "");

  icon.BannerClick();  // no package: nothing opens, and the icon reports nothing
  ASSERT_TRUE(panel.button);
  // Goes through the button component, so the link from the button to the panel's handler is
  // tested as well.
  panel.button->GetComponent<rr::ui::Button>()->Click();
  banner.BannerClick();
  EXPECT_EQ(android.opened, std::vector<std::string>{"https://store.test/details?id=com.maker.city"});
  // Three taps give two reports: the icon sends none, while the banner sends one even though its
  // app has no package to open.
  ASSERT_EQ(android.calls.size(), 2u);
  EXPECT_EQ(android.calls[0].className, "network.drovantel.com.plenwick.AndrodiHostBrigde");
  EXPECT_EQ(android.calls[0].activity, "test-activity");
  EXPECT_EQ(android.calls[0].args, std::vector<std::string>{"visit app from big banner"});
  EXPECT_EQ(android.calls[1].args, std::vector<std::string>{"visit app from banner"});
  EXPECT_EQ(logged("clicks"), 1u);

  // A package is one query value, encoded.
  for (int i = 0; i < 12 && icon.model->Package != "com.maker.maze&more"; ++i) seconds(crosspromoHelper::swipedelay);
  // The panel draws from the same counter between the icon's own draws, so the icon does not
  // simply step to the next app each period. The loop gives it up to 12 periods, and this line
  // stops the test if the app never came.
  ASSERT_EQ(icon.model->Package, "com.maker.maze&more");
  icon.BannerClick();
  // Left as it is, the & would end the id value and "more" would be read as another parameter.
  EXPECT_EQ(android.opened.back(), "https://store.test/details?id=com.maker.maze%26more");

  // The close button takes the panel away.
  rr::ui::Button* close = nullptr;
  std::vector<rr::ui::Button*> buttons;
  panel.gameObject().GetComponentsInChildren(buttons);
  // rfind with start 0 can match only at position 0, so this is a test for a prefix of the
  // object's name.
  for (rr::ui::Button* b : buttons)
    if (b->gameObject().name().rfind(content::crosspromo_names::kPanelClose, 0) == 0) close = b;
  ASSERT_NE(close, nullptr);
  // Taken before the click, because the panel itself may not be touched once it is destroyed; the
  // reference turns false when its object is gone.
  rr::Ref<rr::GameObject> panelObject(panel.gameObject());
  close->Click();
  frames(1);
  EXPECT_FALSE(panelObject);
}

}  // namespace
}  // namespace game::test
