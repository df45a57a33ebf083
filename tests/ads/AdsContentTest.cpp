// The advert layer as the game scene carries it: the "AdsController" object and the real
// cross-promotion panel it falls back on.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "ads/Monotization.h"
#include "ads/crossPromo_pannel.h"
#include "content/AdsContent.h"
#include "content/CrossPromoContent.h"
#include "content/Interface.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/ads/HouseAdNetwork.h"

namespace game::test {
namespace {

// Sets up a scene in which the SDK's advert load has already failed, then calls ShowAds and checks
// the fallback. With a promotion address, a panel must appear on the popup canvas and lead to the
// store; with an empty one, no object may remain and no request may go out. The failing answer is
// set before LoadAds, so that load already meets it.
class AdsInScene : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    canvas();
    rr::GameObject::Create(content::kPopupCanvas).AddComponent<rr::ui::Canvas>();
    content::BuildAds();
    sdk.onLoad = rr::FakeAdMediationSdk::LoadAnswer::Fail;
    Monotization::LoadAds();
    frames(1);
  }
  void TearDown() override {
    // The display is set through a static call, so it is cleared here rather than left for the
    // next test.
    rr::HouseAdNetwork::SetDisplay(nullptr);
    AdsFixture::TearDown();
  }
  rr::Settings settings() const override {
    rr::Settings s = AdsFixture::settings();
    s.crossPromoBaseUrl = base;
    return s;
  }
  std::string base = "http://promo.test";
};

TEST_F(AdsInScene, AFailedLoadBringsUpTheCrossPromotionPanelOverTheGame) {
  web.Reply("http://promo.test/inapp/com.railrush.test",
            R"([{"Package":"com.maker.a","HeaderImage":"http://promo.test/a.png"},{"Package":"com.maker.b"}])");
  ASSERT_NE(rr::HouseAdNetwork::display(), nullptr);
  Monotization::ShowAds();
  frames(2);
  rr::GameObject& last = rr::GameObject::Find(content::kPopupCanvas)->transform().children().back()->gameObject();
  auto* c = last.GetComponent<crossPromo_pannel>();
  ASSERT_NE(c, nullptr);
  rr::GameObject* panel = &last;
  // The first fill and the rotation's first step: apps 0 and 1.
  ASSERT_TRUE(c->model);
  EXPECT_EQ(c->model->Package, "com.maker.b");
  // The app shown has no HeaderImage in the reply, yet each direct child of the panel must still
  // be active.
  for (rr::Transform* t : panel->transform().children()) EXPECT_TRUE(t->gameObject().activeSelf());
  c->BannerClick();
  // Comparing the whole list also proves that one click opens exactly one page.
  EXPECT_EQ(android.opened, std::vector<std::string>{"https://store.test/details?id=com.maker.b"});
}

TEST_F(AdsInScene, WithNoCrossPromotionServiceTheFallbackLeavesNothingBehind) {
  rr::Settings s = settings();
  s.crossPromoBaseUrl.clear();
  rr::Settings::SetCurrent(s);
  // Counted after SetUp, so the scene's own objects cancel out; one object left per call would end
  // at before + 5.
  const size_t before = rr::Engine::liveObjects();
  for (int i = 0; i < 5; ++i) {
    Monotization::ShowAds();
    frames(2);
  }
  EXPECT_EQ(rr::Engine::liveObjects(), before);
  EXPECT_TRUE(web.requests().empty());
}

}  // namespace
}  // namespace game::test
