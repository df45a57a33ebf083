// Cross-promotion replies that are empty, malformed, huge, slow or missing: nothing crashes, no
// frame waits, no rotation draws from an empty list, and a view with nothing to show stays hidden.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsFixture.h"
#include "ads/crossPromo_IconAd.h"
#include "ads/crossPromo_pannel.h"
#include "ads/crossPromo_splashAd.h"
#include "ads/crosspromobanner.h"
#include "content/CrossPromoContent.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game::test {
namespace {

constexpr const char* kBase = "http://promo.test";
// The last part is the package id from the base fixture's settings; the views build the same
// address, so the two must stay equal for a scripted reply to be found.
const std::string kList = std::string(kBase) + "/inapp/com.railrush.test";
const std::string kSplash = std::string(kBase) + "/scrape/com.railrush.test";

// Puts the real view prefabs on the fake web client, so a test chooses the exact body, status and
// moment of a reply. The list and the draw counter are static in crosspromoHelper and shared by
// the views made in a test.
class CrossPromoBadInput : public AdsFixture {
 protected:
  rr::Settings settings() const override {
    rr::Settings s = AdsFixture::settings();
    s.crossPromoBaseUrl = kBase;
    return s;
  }
  template <class C>
  C& make(const rr::Prefab& prefab) {
    // The component is looked up on the copy's root and dereferenced at once, so the prefab must
    // carry C there. The reference dies with the object; a test that expects the view to remove
    // itself holds a Ref instead.
    return *rr::Instantiate(prefab, &canvas()).GetComponent<C>();
  }
  // One active direct child is enough to count as shown, which makes the negative check strict:
  // all of them must be off.
  static bool anyChildShown(const rr::Component& c) {
    for (rr::Transform* t : c.gameObject().transform().children())
      if (t->gameObject().activeSelf()) return true;
    return false;
  }
  // For n = 2 this lists com.app0 and com.app1 with icons i0.png and i1.png, both sharing one
  // header picture; n = 0 gives an empty list.
  static std::string apps(int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i)
      s += std::string(i ? "," : "") + R"({"Package":"com.app)" + std::to_string(i) + R"(","icon":"http://promo.test/i)" +
           std::to_string(i) + R"(.png","HeaderImage":"http://promo.test/h.png"})";
    return s + "]";
  }
};

TEST_F(CrossPromoBadInput, AnAppListThatDoesNotReadLeavesTheIconHiddenAndTheRotationAlone) {
  struct Case {
    const char* name;
    std::string body;
    int status;
    bool listPresent;  // an empty list was read
  };
  // The cases separate a body that is no list, which leaves allapps unset, from a list with no
  // usable entry, which leaves it set but empty. In the last case the text would be valid JSON,
  // blanks and then an empty list, so its size alone is what gets it refused.
  const Case cases[] = {
      {"empty", "", 200, false},
      {"not JSON", "<html>502 Bad Gateway</html>", 502, false},
      {"truncated", R"([{"Package":"com.a","icon":"http://x/i.png"},{"Pack)", 200, false},
      {"null", "null", 200, false},
      {"an object", R"({"Package":"com.a"})", 200, false},
      {"a number", "42", 200, false},
      {"an empty list", "[]", 200, true},
      {"no objects in it", R"([1, "two", null, [3]])", 200, true},
      {"text after the list", R"([], "apps": 5)", 200, false},
      {"over the cap", std::string(rr::HttpClient::kTextBodyCap + 1, ' ') + "[]", 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the empty list read by one case would still be present in the next, and the
    // listPresent check would see the old value.
    crosspromoHelper::Reset();
    web.Reply(kList, c.body, c.status);
    auto& icon = make<crossPromo_IconAd>(content::CrossPromoIconPrefab());
    frames(3);
    EXPECT_FALSE(anyChildShown(icon));
    EXPECT_FALSE(icon.model);
    EXPECT_EQ(crosspromoHelper::allapps.has_value(), c.listPresent);
    EXPECT_EQ(crosspromoHelper::counter, 0);
    seconds(8);  // a rotation would have come by now
    // A draw moves the counter even if nothing appears, so zero shows that no rotation step drew
    // from the missing or empty list.
    EXPECT_EQ(crosspromoHelper::counter, 0);
    EXPECT_FALSE(anyChildShown(icon));
    rr::Engine::Destroy(&icon.gameObject());
    frames(1);
  }
}

TEST_F(CrossPromoBadInput, MembersOfTheWrongTypeReadAsEmptyAndATapOnSuchAnAppOpensNothing) {
  // The entry is an object, so it stays in the list; its number, array and null members turn into
  // empty strings, and the unknown member is ignored.
  web.Reply(kList, R"([{"Package": 12, "icon": ["x"], "HeaderImage": null, "extra": {"deep": [1]}}])");
  auto& panel = make<crossPromo_pannel>(content::CrossPromoPanelPrefab());
  frames(2);
  ASSERT_TRUE(panel.model);
  EXPECT_EQ(panel.model->Package, "");
  EXPECT_EQ(panel.model->HeaderImage, "");
  EXPECT_TRUE(anyChildShown(panel));
  panel.BannerClick();
  EXPECT_TRUE(android.opened.empty());
  // The one call is the visit report, made although the empty package keeps the store from
  // opening.
  ASSERT_EQ(android.calls.size(), 1u);  // the visit is still reported
  EXPECT_EQ(web.RequestsTo(kList), 1u);
  EXPECT_EQ(web.requests().size(), 1u) << "no picture is asked for an empty address";
}

TEST_F(CrossPromoBadInput, APanelWithNothingToShowGoesAwayInsteadOfLingeringUnseen) {
  // The two rounds reach the same end by different ways: offline there is no list at all, online
  // there is one with no entries.
  for (const bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "offline" : "empty list");
    crosspromoHelper::Reset();
    if (offline) web.ReplyError(kList, "offline (no connection)");
    else web.Reply(kList, "[]");
    // The Ref turns false once the object is destroyed, so it can be tested after the panel has
    // removed itself.
    rr::Ref<rr::GameObject> panel(rr::Instantiate(content::CrossPromoPanelPrefab(), &canvas()));
    frames(3);
    EXPECT_FALSE(panel);
  }
  EXPECT_GE(logged("app list not read"), 1u);
}

TEST_F(CrossPromoBadInput, ASlowServiceHoldsNoFrameAndAViewClosedWhileWaitingCancels) {
  web.Reply(kList, apps(3));
  // Held replies stay in flight until Release, which lets game time pass with both views still
  // waiting.
  web.Hold(true);
  auto& icon = make<crossPromo_IconAd>(content::CrossPromoIconPrefab());
  auto& banner = make<crosspromobanner>(content::CrossPromoBannerPrefab());
  seconds(3);
  EXPECT_FALSE(anyChildShown(icon));
  EXPECT_FALSE(anyChildShown(banner));
  // No list is in hand yet, so the icon and the banner each have a request of their own.
  EXPECT_EQ(web.inFlight(), 2u);
  icon.close();
  frames(1);
  // Closing the icon drops its own request; the banner's goes on and is answered after Release.
  EXPECT_EQ(web.cancelled(), 1u);
  web.Release();
  frames(2);
  EXPECT_TRUE(anyChildShown(banner));
  ASSERT_TRUE(banner.model);
  // The closed icon never drew, so the banner gets draw 0.
  EXPECT_EQ(banner.model->Package, "com.app0");
}

TEST_F(CrossPromoBadInput, WhenALaterReplyEmptiesTheListRotatingViewsHideAndDrawNothing) {
  web.Reply(kList, apps(2));
  auto& icon = make<crossPromo_IconAd>(content::CrossPromoIconPrefab());
  frames(2);
  ASSERT_TRUE(anyChildShown(icon));
  // The icon has taken draws 0 and 1 by now; the value is kept to show that the emptied list costs
  // no further draw.
  const int counter = crosspromoHelper::counter;
  web.Reply(kList, "[]");
  make<crosspromobanner>(content::CrossPromoBannerPrefab());  // fetches again, and reads an empty list
  frames(2);
  ASSERT_TRUE(crosspromoHelper::allapps && crosspromoHelper::allapps->empty());
  // The extra 0.1 s carries the icon past its next rotation step, where it finds the list empty
  // and hides.
  seconds(crosspromoHelper::swipedelay + 0.1);
  EXPECT_FALSE(anyChildShown(icon));
  EXPECT_EQ(crosspromoHelper::counter, counter);
  EXPECT_FALSE(crosspromoHelper::Model());
  // With no entries there is no position to compute, and zero is the agreed answer.
  EXPECT_EQ(crosspromoHelper::Index(), 0);
}

TEST_F(CrossPromoBadInput, PicturesThatAreNoPicturesLeaveTheImageAsItWas) {
  web.Reply(kList, apps(1));
  web.Reply("http://promo.test/i0.png", "<html>not found</html>", 404);
  auto& icon = make<crossPromo_IconAd>(content::CrossPromoIconPrefab());
  frames(3);
  EXPECT_TRUE(anyChildShown(icon));
  // The texture id is still -1, the value of an image that has received no picture: the view
  // shows, but the error page was not taken for one.
  EXPECT_EQ(icon.button->texture(), -1);
  EXPECT_GE(logged("picture not shown"), 1u);
}

TEST_F(CrossPromoBadInput, ASplashReplyThatDoesNotReadKeepsTheSplashHidden) {
  // An empty body, a list, a cut-off object and a bare string: the second and the last are valid
  // JSON, so parsing alone is not enough, the reply must be an object.
  for (const char* body : {"", "[1]", "{\"pakagenname\": ", "\"text\""}) {
    SCOPED_TRACE(body);
    web.Reply(kSplash, body);
    auto& splash = make<crossPromo_splashAd>(content::CrossPromoSplashPrefab());
    frames(3);
    EXPECT_FALSE(splash.model);
    EXPECT_FALSE(anyChildShown(splash));
    // A tap can come while no app is loaded, and must cope with the missing model.
    splash.BannerClick();
    EXPECT_TRUE(android.opened.empty());
    rr::Engine::Destroy(&splash.gameObject());
    frames(1);
  }
  // A reply with no picture shows the splash and downloads nothing.
  web.ClearRequests();
  // The number is beyond a 32-bit int, whose largest value is 2147483647; it reads as 0 and the
  // rest of the object is kept.
  web.Reply(kSplash, R"({"pakagenname": "com.maker.x", "bit": 99999999999})");
  auto& splash = make<crossPromo_splashAd>(content::CrossPromoSplashPrefab());
  frames(3);
  ASSERT_TRUE(splash.model);
  EXPECT_EQ(splash.model->bit, 0);
  EXPECT_TRUE(anyChildShown(splash));
  // The single request is the one for the splash's data.
  EXPECT_EQ(web.requests().size(), 1u);
  EXPECT_EQ(splash.Game_Name->text(), "New Free Games");
}

TEST_F(CrossPromoBadInput, WithNoServiceAddressNothingIsAskedAndNothingShows) {
  rr::Settings s = settings();
  s.crossPromoBaseUrl.clear();
  // The base SetUp has already installed settings with an address, so they are replaced before the
  // first view is made.
  rr::Settings::SetCurrent(s);
  auto& icon = make<crossPromo_IconAd>(content::CrossPromoIconPrefab());
  auto& banner = make<crosspromobanner>(content::CrossPromoBannerPrefab());
  auto& splash = make<crossPromo_splashAd>(content::CrossPromoSplashPrefab());
  rr::Ref<rr::GameObject> panel(rr::Instantiate(content::CrossPromoPanelPrefab(), &canvas()));
  seconds(8);
  EXPECT_TRUE(web.requests().empty());
  EXPECT_FALSE(anyChildShown(icon));
  EXPECT_FALSE(anyChildShown(banner));
  EXPECT_FALSE(anyChildShown(splash));
  // The panel removes itself when it has nothing to show, whereas the other three views stay in
  // the scene with their children off.
  EXPECT_FALSE(panel);
}

}  // namespace
}  // namespace game::test
