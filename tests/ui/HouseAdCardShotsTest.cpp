// The house advert's full-screen card as the player sees it, in portrait and landscape windows from
// a small phone to a large desktop: the whole card stays inside the window, its words fit their
// boxes, and the promoted title's drawing is on it. Set RR_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/HouseAdScreen.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/OffscreenView.h"

namespace rr::test {
namespace {

class HouseAdCardShots : public EngineFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    w_ = GetParam().first, h_ = GetParam().second;
    std::string error;
    ASSERT_TRUE(view_.Open(w_, h_, error)) << "no offscreen view: " << error;
    ui::UiSystem::Install(/*drawing=*/true);
  }
  void TearDown() override {
    content::HouseAdScreen::Instance().CloseCard();
    Engine::RunFrames(1);
    view_.Close();
    EngineFixture::TearDown();
  }
  static bool Inside(const ui::Rect& inner, const ui::Rect& outer) {
    const float slack = 0.5f;
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
  }
  static const ui::Rect& ScreenRect(const char* name) {
    return GameObject::Find(name)->GetComponent<ui::RectTransform>()->screenRect();
  }
  static float ScaleAbove(GameObject& o) {
    float s = 1;
    for (GameObject* g = &o; g; g = g->parent())
      if (const auto* rt = g->GetComponent<ui::RectTransform>()) s *= rt->scale().x;
    return s;
  }
  // Distinct colours (to 1/8 of each channel) in a window rect of the frame.
  static size_t Colours(const Frame& f, const ui::Rect& r) {
    std::set<int> seen;
    for (int y = std::max(0, int(r.min.y)); y < std::min(f.h, int(r.max.y)); y += 3)
      for (int x = std::max(0, int(r.min.x)); x < std::min(f.w, int(r.max.x)); x += 3) {
        const uint8_t* p = f.at(x, y);
        seen.insert((p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5));
      }
    return seen.size();
  }

  OffscreenView view_;
  int w_ = 0, h_ = 0;
};

TEST_P(HouseAdCardShots, EveryCardShowsWholeWithItsDrawing) {
  const ui::Rect window{Vec2(0), Vec2(float(w_), float(h_))};
  for (const HouseAdCreative& creative : HouseAdNetwork::Creatives()) {
    SCOPED_TRACE(creative.headline);
    ASSERT_TRUE(content::HouseAdScreen::Instance().ShowCard(creative, [] {}, [] {}));
    Engine::RunSeconds(HouseAdDisplay::kCloseDelaySeconds + 0.1);  // the close button too
    const Frame f = view_.Render();
    OffscreenView::Keep(f, "house-ad-" + creative.art + "-" + std::to_string(w_) + "x" + std::to_string(h_));

    EXPECT_TRUE(Inside(ScreenRect("HouseAdFace"), window)) << "the card runs off the window";
    EXPECT_TRUE(Inside(ScreenRect(content::HouseAdScreen::kCardClose), window));
    EXPECT_TRUE(Inside(ScreenRect(content::HouseAdScreen::kCardAction), ScreenRect("HouseAdFace")));
    for (GameObject* o : GameObject::All()) {
      const auto* t = o->GetComponent<ui::Text>();
      if (!t || !o->activeInHierarchy() || !GameObject::Find(content::HouseAdScreen::kCard)) continue;
      // The words' size is before the card's scale to the window, the box's after it.
      const Vec2 box = t->GetComponent<ui::RectTransform>()->canvasRect().size() / ScaleAbove(*o);
      EXPECT_LE(t->preferredSize().x, box.x + 1) << "\"" << t->text() << "\" runs off its box";
      EXPECT_LE(t->preferredSize().y, box.y + 1) << "\"" << t->text() << "\" is taller than its box";
    }
    // A plain band is two colours at most (its fill and its edge's smoothing); a drawing has more.
    EXPECT_GE(Colours(f, ScreenRect("HouseAdBand")), 5u) << "no drawing on the band";
    content::HouseAdScreen::Instance().CloseCard();
    Engine::RunFrames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, HouseAdCardShots,
                         ::testing::Values(std::pair{480, 640}, std::pair{540, 960}, std::pair{1080, 1920},
                                           std::pair{1280, 720}, std::pair{2560, 1440}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace rr::test
