// Where widgets land at two window shapes, what the draw list holds, and when texts lay out.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UiTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextureRegistry.h"
#include "platform/engine/UiDrawList.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/FontAtlas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace rr::ui::test {
namespace {

void expectRect(const Rect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 0.01f);
  EXPECT_NEAR(r.min.y, min.y, 0.01f);
  EXPECT_NEAR(r.max.x, max.x, 0.01f);
  EXPECT_NEAR(r.max.y, max.y, 0.01f);
}

class UiLayout : public UiFixture {};

TEST_F(UiLayout, AnchorsPivotsAndStretchAtTwoWindowShapes) {
  // A corner badge, a panel inset from the edges, and a child inset inside the badge.
  GameObject& badge = widget("badge", Vec2(1, 1), Vec2(1, 1), Vec2(-40, -40), Vec2(200, 100));
  GameObject& panel = GameObject::Create("panel", canvasObject);
  RectTransform::Of(panel).Stretch(Vec2(20, 20), Vec2(-20, -20));
  GameObject& inner = GameObject::Create("inner", &badge);
  RectTransform::Of(inner).Stretch(Vec2(10, 10), Vec2(-10, -10));
  using Match = Canvas::ScreenMatch;
  struct Case {
    Match match;
    int w, h;
    float scale;
    Vec2 badgeMin, badgeMax, panelMin, panelMax;
  };
  // 9:16 shows the reference canvas exactly (scale 0.5). Other shapes show it whole: a square
  // window is matched by its height (0.5625, a canvas of 1920 × 1920 units), a landscape one too
  // (1280 × 720: 0.375, 3413 × 1920). Blending instead, a square window takes sqrt(1 × 0.5625) =
  // 0.75, a canvas of 1440 × 1440 units that crops the reference's height.
  const Case cases[] = {
      {Match::Expand, 540, 960, 0.5f, {840, 1780}, {1040, 1880}, {20, 20}, {1060, 1900}},
      {Match::Expand, 1080, 1080, 0.5625f, {1680, 1780}, {1880, 1880}, {20, 20}, {1900, 1900}},
      {Match::Expand, 1280, 720, 0.375f, {3413.33f - 240, 1780}, {3413.33f - 40, 1880}, {20, 20}, {3393.33f, 1900}},
      {Match::Blend, 1080, 1080, 0.75f, {1200, 1300}, {1400, 1400}, {20, 20}, {1420, 1420}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    canvas->setScreenMatch(c.match);
    Input::SetScreenSize(c.w, c.h);
    frame();
    EXPECT_FLOAT_EQ(canvas->ScaleFor(c.w, c.h), c.scale);
    expectRect(rt(badge).canvasRect(), c.badgeMin, c.badgeMax);
    expectRect(rt(badge).screenRect(), c.badgeMin * c.scale, c.badgeMax * c.scale);
    expectRect(rt(panel).canvasRect(), c.panelMin, c.panelMax);
    expectRect(rt(inner).canvasRect(), c.badgeMin + Vec2(10), c.badgeMax - Vec2(10));
    const Vec2 pivot = rt(badge).screenPosition();
    EXPECT_NEAR(pivot.x, c.badgeMax.x * c.scale, 0.01f);
    EXPECT_NEAR(pivot.y, c.badgeMax.y * c.scale, 0.01f);
  }
}

TEST_F(UiLayout, ABandKeptByOneCanvasLeavesTheOthersTheRestOfTheWindow) {
  // A top bar (the banner's canvas keeps 169 units of its own) over a canvas whose top-right badge
  // and bottom-left button must stay out of it at any window size.
  GameObject& badge = widget("badge", Vec2(1, 1), Vec2(1, 1), Vec2(0), Vec2(200, 100));
  badge.AddComponent<Button>();
  GameObject& foot = widget("foot", Vec2(0, 0), Vec2(0, 0), Vec2(0), Vec2(200, 100));
  GameObject& bar = GameObject::Create("bar");
  Canvas& barCanvas = bar.AddComponent<Canvas>();
  barCanvas.setSortingOrder(5);
  GameObject& strip = GameObject::Create("strip", &bar);
  RectTransform::Of(strip).Place(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), Vec2(1080, 169));
  for (Vec2 window : {Vec2(540, 960), Vec2(1080, 1920), Vec2(1080, 1080)}) {
    SCOPED_TRACE(std::to_string(window.x));
    Input::SetScreenSize(static_cast<int>(window.x), static_cast<int>(window.y));
    barCanvas.setReserved(0, 0);
    frame();
    EXPECT_FLOAT_EQ(rt(badge).screenRect().max.y, window.y);
    const uint64_t before = UiSystem::layoutCount();
    barCanvas.setReserved(169, 0);
    frame();
    EXPECT_GT(UiSystem::layoutCount(), before) << "keeping a band lays the canvases out again";
    const float band = 169 * barCanvas.ScaleFor(static_cast<int>(window.x), static_cast<int>(window.y));
    EXPECT_NEAR(UiSystem::safeArea().top, band, 0.01f);
    EXPECT_NEAR(rt(strip).screenRect().max.y, window.y, 0.01f) << "the band's own canvas has the whole window";
    EXPECT_NEAR(rt(strip).screenRect().min.y, window.y - band, 0.01f);
    EXPECT_LE(rt(badge).screenRect().max.y, window.y - band + 0.5f) << "nothing of the others under the band";
    EXPECT_NEAR(rt(badge).screenRect().max.x, window.x, 0.01f);
    EXPECT_NEAR(rt(foot).screenRect().min.y, 0, 0.01f);
    // A tap on the band reaches the band's canvas, not a widget pushed under it.
    EXPECT_EQ(UiSystem::TargetAt(Vec2(window.x - 5, window.y - 5)), nullptr);
    barCanvas.setReserved(0, 69);
    frame();
    EXPECT_NEAR(rt(foot).screenRect().min.y, 69 * barCanvas.ScaleFor(static_cast<int>(window.x), static_cast<int>(window.y)), 0.01f);
    EXPECT_NEAR(rt(foot).canvasRect().min.y, 0, 0.01f) << "canvas units start at the safe area's edge";
  }
  // Hiding the band's canvas gives the window back.
  bar.SetActive(false);
  frame();
  EXPECT_FLOAT_EQ(UiSystem::safeArea().bottom, 0);
  EXPECT_NEAR(rt(foot).screenRect().min.y, 0, 0.01f);
}

TEST_F(UiLayout, BandsOfTwoCanvasesStackFromTheEdgeInwards) {
  // An advert's band at the very top (the highest order) and a warning strip's band under it: the
  // strip lies wholly below the advert, and the other canvases below both, at any window shape.
  GameObject& badge = widget("badge", Vec2(1, 1), Vec2(1, 1), Vec2(0), Vec2(200, 100));
  badge.AddComponent<Button>();
  auto bandCanvas = [&](const char* name, int order, float height) -> std::pair<Canvas*, GameObject*> {
    GameObject& root = GameObject::Create(name);
    Canvas& c = root.AddComponent<Canvas>();
    c.setSortingOrder(order);
    c.setReserved(height, 0);
    GameObject& strip = GameObject::Create(std::string(name) + "_strip", &root);
    RectTransform::Of(strip).Place(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), Vec2(1080, height));
    return {&c, &strip};
  };
  // Made in the other order than they stack, so that only the sorting order decides.
  auto [warningCanvas, warning] = bandCanvas("warning", 50, 96);
  auto [advertCanvas, advert] = bandCanvas("advert", 900, 169);
  for (Vec2 window : {Vec2(540, 960), Vec2(1280, 720)}) {
    SCOPED_TRACE(std::to_string(window.x));
    Input::SetScreenSize(static_cast<int>(window.x), static_cast<int>(window.y));
    frame();
    const Rect a = rt(*advert).screenRect(), wr = rt(*warning).screenRect(), b = rt(badge).screenRect();
    EXPECT_NEAR(a.max.y, window.y, 0.01f) << "the advert keeps the outermost band";
    EXPECT_NEAR(wr.max.y, a.min.y, 0.5f) << "the strip starts where the advert ends";
    EXPECT_GT(wr.size().y, 1.f);
    EXPECT_NEAR(b.max.y, wr.min.y, 0.5f) << "the others start below both";
    EXPECT_NEAR(UiSystem::safeArea().top, window.y - wr.min.y, 1.f);
    EXPECT_EQ(UiSystem::TargetAt(Vec2(b.center().x, wr.center().y)), nullptr) << "a tap on the strip reaches no button";
  }
  // Without the advert the strip moves up to the edge.
  advertCanvas->gameObject().SetActive(false);
  frame();
  EXPECT_NEAR(rt(*warning).screenRect().max.y, 720, 0.01f);
  // Giving its band up, the strip's canvas lays out with the others again.
  warningCanvas->setReserved(0, 0);
  frame();
  EXPECT_NEAR(rt(badge).screenRect().max.y, 720, 0.01f);
}

TEST_F(UiLayout, ScaleShrinksTheWholeSubtreeAboutThePivot) {
  GameObject& box = widget("box", Vec2(0, 0), Vec2(0, 0), Vec2(100, 100), Vec2(400, 200));
  GameObject& child = widget("child", Vec2(1, 1), Vec2(1, 1), Vec2(0, 0), Vec2(100, 100), &box);
  rt(box).setScale(Vec2(0.5f));
  frame();
  expectRect(rt(box).canvasRect(), {100, 100}, {300, 200});
  expectRect(rt(child).canvasRect(), {250, 150}, {300, 200});
}

TEST_F(UiLayout, DrawListIsInTreeOrderWithFillAndCornersInPixels) {
  GameObject& back = widget("back", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(800, 400));
  Image& backImage = back.AddComponent<Image>();
  backImage.setColor(Vec4(0, 0, 1, 1));
  backImage.setCornerRadius(40);
  GameObject& bar = widget("bar", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(600, 100), &back);
  Image& barImage = bar.AddComponent<Image>();
  barImage.setColor(Vec4(1, 0, 0, 1));
  barImage.setFillAmount(0.25f);
  // A later canvas with a lower sorting order draws first.
  GameObject& under = GameObject::Create("under");
  under.AddComponent<Canvas>().setSortingOrder(-1);
  GameObject& underBox = GameObject::Create("underBox", &under);
  RectTransform::Of(underBox).Stretch();
  underBox.AddComponent<Image>().setColor(Vec4(0, 1, 0, 1));
  frame();

  const auto& quads = UiDrawList::Current().quads();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, Vec4(0, 1, 0, 1));
  EXPECT_EQ(quads[1].color, Vec4(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(quads[1].cornerRadius, 20.f);  // 40 units at half scale
  EXPECT_EQ(quads[2].color, Vec4(1, 0, 0, 1));
  // The bar keeps its shape; a quarter of it shows, from the left.
  EXPECT_FLOAT_EQ(quads[2].min.x, 270 - 150);
  EXPECT_FLOAT_EQ(quads[2].max.x, 270 + 150);
  EXPECT_FLOAT_EQ(quads[2].clip.z, 270 - 150 + 75);

  barImage.setFillOrigin(Image::FillOrigin::End);
  frame();
  EXPECT_FLOAT_EQ(UiDrawList::Current().quads()[2].clip.x, 270 + 150 - 75);
  barImage.setFillAmount(0);
  frame();
  EXPECT_EQ(UiDrawList::Current().quads().size(), 2u);

  Log::SetEchoToStderr(false);
  Log::StartCapture();
  barImage.setFillAmount(std::nanf(""));
  EXPECT_TRUE(Log::CapturedContains("fill amount must be a number"));
  EXPECT_EQ(barImage.fillAmount(), 0.f);
  Log::SetEchoToStderr(true);

  // Hiding a widget takes it and its children out of the list.
  back.SetActive(false);
  frame();
  EXPECT_EQ(UiDrawList::Current().quads().size(), 1u);
}

TEST_F(UiLayout, LaysOutOnlyWhenSomethingChanges) {
  GameObject& label = widget("label", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(600, 120));
  Text& text = label.AddComponent<Text>();
  text.setText("Score 123");
  frame();
  const uint64_t layouts = UiSystem::layoutCount();
  const size_t quads = UiDrawList::Current().quads().size();
  Engine::RunFrames(10);
  EXPECT_EQ(UiSystem::layoutCount(), layouts);
  EXPECT_EQ(UiDrawList::Current().quads().size(), quads);  // the list is filled again every frame
  EXPECT_EQ(text.layouts(), 1u);

  text.setText("Score 123");  // the same text: nothing to do
  frame();
  EXPECT_EQ(text.layouts(), 1u);
  text.setText("Score 124");
  frame();
  EXPECT_EQ(text.layouts(), 2u);
  Input::SetScreenSize(1080, 1920);  // a new pixel size: the glyphs are laid out again
  frame();
  EXPECT_EQ(text.layouts(), 3u);
  EXPECT_GT(UiSystem::layoutCount(), layouts);
}

TEST_F(UiLayout, TextDrawsCentredGlyphsFromTheAtlas) {
  ASSERT_TRUE(FontAtlas::Get().ok()) << FontAtlas::Get().error();
  GameObject& label = widget("label", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(800, 200));
  Text& text = label.AddComponent<Text>();
  text.setFontSize(80);
  text.setColor(Vec4(1, 1, 0, 1));
  text.setText("Best 42");
  frame();
  const auto& quads = UiDrawList::Current().quads();
  ASSERT_EQ(quads.size(), 6u);  // the space draws nothing
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  const Texture* atlas = TextureRegistry::Get(FontAtlas::Get().texture());
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->channels, 1);
  for (const UiQuad& q : quads) {
    EXPECT_EQ(q.texture, FontAtlas::Get().texture());
    EXPECT_EQ(q.color, Vec4(1, 1, 0, 1));
    // Each glyph's pixels in the atlas hold some ink.
    const int x0 = static_cast<int>(q.uvMin.x * atlas->width), x1 = static_cast<int>(q.uvMax.x * atlas->width);
    const int y0 = static_cast<int>(q.uvMax.y * atlas->height), y1 = static_cast<int>(q.uvMin.y * atlas->height);
    int ink = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ink += atlas->pixels[static_cast<size_t>(y) * atlas->width + x] > 128;
    EXPECT_GT(ink, 0);
    left = std::min(left, q.min.x);
    right = std::max(right, q.max.x);
    bottom = std::min(bottom, q.min.y);
    top = std::max(top, q.max.y);
  }
  // Centred in the rect (x 70 … 470, y 430 … 530 in pixels), about 40 pixels tall for capitals.
  EXPECT_NEAR((left + right) * 0.5f, 270.f, 3.f);
  EXPECT_NEAR((bottom + top) * 0.5f, 480.f, 8.f);
  EXPECT_NEAR(top - bottom, 40.f * 0.73f, 6.f);
}

// A character the font lacks is counted once, whatever the size or however often it is drawn; the
// ones it has are not.
TEST_F(UiLayout, CharactersTheFontLacksAreCountedOnce) {
  ASSERT_TRUE(FontAtlas::Get().ok()) << FontAtlas::Get().error();
  GameObject& label = widget("label", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(800, 200));
  Text& text = label.AddComponent<Text>();
  const size_t before = FontAtlas::Get().missingGlyphs();
  text.setText("Best 42 \xE2\x86\x92 \xC3\xA9");  // an arrow and an accent: the font has both
  frame();
  EXPECT_EQ(FontAtlas::Get().missingGlyphs(), before);
  text.setText("\xE4\xB8\xAD 42");  // a Chinese character: not in DejaVu Sans
  frame();
  EXPECT_EQ(FontAtlas::Get().missingGlyphs(), before + 1);
  text.setFontSize(70);
  text.setText("42 \xE4\xB8\xAD");
  frame();
  EXPECT_EQ(FontAtlas::Get().missingGlyphs(), before + 1);
}

// A text late in a pass that grows the atlas moves every glyph's place in it: the texts drawn
// before it in the same pass must sample their own glyphs, as the next pass does.
TEST_F(UiLayout, ATextThatGrowsTheAtlasLeavesTheTextsBeforeItReadable) {
  ASSERT_TRUE(FontAtlas::Get().ok()) << FontAtlas::Get().error();
  GameObject& first = widget("first", Vec2(0.5f), Vec2(0.5f), Vec2(0, 300), Vec2(800, 200));
  Text& score = first.AddComponent<Text>();
  score.setFontSize(80);
  score.setText("Best 42");
  GameObject& second = widget("second", Vec2(0.5f), Vec2(0.5f), Vec2(0, -300), Vec2(1000, 600));
  Text& many = second.AddComponent<Text>();
  many.setFontSize(128);
  // Hundreds of letters at the largest size: far more than the first atlas holds.
  std::string letters;
  for (uint32_t c = 0x100; c < 0x17F; ++c) {
    letters += static_cast<char>(0xC0 | (c >> 6));
    letters += static_cast<char>(0x80 | (c & 0x3F));
  }
  many.setText(letters);
  const int widthBefore = FontAtlas::Get().width(), heightBefore = FontAtlas::Get().height();
  frame();
  ASSERT_GT(FontAtlas::Get().width() * FontAtlas::Get().height(), widthBefore * heightBefore)
      << "the second text was to grow the atlas";
  // The first text's six glyphs come first in the list, in tree order.
  const auto firstSix = [] {
    const auto& quads = UiDrawList::Current().quads();
    return std::vector<UiQuad>(quads.begin(), quads.begin() + std::min<size_t>(6, quads.size()));
  };
  const std::vector<UiQuad> drawn = firstSix();
  ASSERT_EQ(drawn.size(), 6u);
  UiSystem::MarkDirty();
  frame();
  const std::vector<UiQuad> again = firstSix();
  ASSERT_EQ(again.size(), drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].uvMin, again[i].uvMin) << "glyph " << i;
    EXPECT_EQ(drawn[i].uvMax, again[i].uvMax) << "glyph " << i;
  }
}

TEST_F(UiLayout, TextWrapsAtSpacesAndShowsBadBytesAsReplacement) {
  GameObject& label = widget("label", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(300, 600));
  Text& text = label.AddComponent<Text>();
  text.setFontSize(50);
  text.setText("tap to play again");
  frame();
  const float line = text.preferredSize().y;
  text.setWrap(false);
  frame();
  EXPECT_GT(text.preferredSize().x, 300.f);
  EXPECT_FLOAT_EQ(line, 2 * text.preferredSize().y);  // "tap to play" / "again"
  text.setText("A\xff" "B\xe2\x82");                    // a stray byte and a cut-short sequence
  frame();
  EXPECT_EQ(text.glyphCount(), 4u);
}

// A number longer than its box draws smaller until it fits, at every window size; a short one
// keeps its size.
TEST_F(UiLayout, AShrinkingTextFitsItsBoxAndAShortOneKeepsItsSize) {
  GameObject& label = widget("label", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(222, 100));
  Text& text = label.AddComponent<Text>();
  text.setFontSize(52);
  text.setWrap(false);
  text.setShrinkToFit(true);
  text.setText("12");
  frame();
  const float shortHeight = text.preferredSize().y;
  for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(w);
    Input::SetScreenSize(w, h);
    text.setText("12");
    frame();
    EXPECT_NEAR(text.preferredSize().y, shortHeight, shortHeight * 0.06f) << "two digits fit as they are";
    text.setText("98765432");
    frame();
    EXPECT_LE(text.preferredSize().x, 222.f);
    EXPECT_GT(text.preferredSize().x, 222.f * 0.85f) << "only as much smaller as it needs";
  }
  text.setShrinkToFit(false);
  frame();
  EXPECT_GT(text.preferredSize().x, 222.f) << "without it the number runs out of the box";
}

}  // namespace
}  // namespace rr::ui::test
