// What a change to one widget lays out again: a text's words or a colour draw that graphic alone
// in its place, a move lays out the widget and what it holds, and the list that comes of it is
// the one a layout of the whole tree would make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiTestSupport.h"
#include "platform/engine/UiDrawList.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/FontAtlas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace rr::ui::test {
namespace {

bool sameQuad(const UiQuad& a, const UiQuad& b) {
  return a.min == b.min && a.max == b.max && a.color == b.color && a.cornerRadius == b.cornerRadius &&
         a.texture == b.texture && a.uvMin == b.uvMin && a.uvMax == b.uvMax && a.clip == b.clip;
}

class UiChange : public UiFixture {
 protected:
  // A HUD strip: a backdrop, the score, a coin icon, the coins and a badge after them.
  void SetUp() override {
    UiFixture::SetUp();
    ASSERT_TRUE(FontAtlas::Get().ok()) << FontAtlas::Get().error();
    GameObject& back = widget("back", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -20), Vec2(1000, 300));
    back.AddComponent<Image>().setColor(Vec4(0, 0, 0.5f, 1));
    score = &widget("score", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -20), Vec2(600, 120), &back).AddComponent<Text>();
    score->setFontSize(80);
    score->setText("Score 9");
    icon = &widget("icon", Vec2(0, 0), Vec2(0, 0), Vec2(40, 20), Vec2(100, 100), &back).AddComponent<Image>();
    icon->setColor(Vec4(1, 0.8f, 0, 1));
    coins = &widget("coins", Vec2(0, 0), Vec2(0, 0), Vec2(160, 20), Vec2(400, 100), &back).AddComponent<Text>();
    coins->setAlignment(Text::HAlign::Left, Text::VAlign::Middle);
    coins->setText("12");
    badge = &widget("badge", Vec2(1, 0), Vec2(1, 0), Vec2(-20, 20), Vec2(100, 100), &back);
    badge->AddComponent<Image>().setColor(Vec4(0, 1, 0, 1));
    frame();
  }

  std::vector<UiQuad> list() const { return UiDrawList::Current().quads(); }
  // The list a layout of the whole tree makes now.
  std::vector<UiQuad> wholeLayout() {
    UiSystem::MarkDirty();
    frame();
    return list();
  }
  static void expectSame(const std::vector<UiQuad>& a, const std::vector<UiQuad>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(sameQuad(a[i], b[i])) << "quad " << i;
  }
  // The quads from `first` on that draw with the font atlas, up to the next one that does not.
  static std::vector<UiQuad> glyphsFrom(const std::vector<UiQuad>& l, size_t first) {
    std::vector<UiQuad> out;
    for (size_t i = first; i < l.size() && l[i].texture == FontAtlas::Get().texture(); ++i) out.push_back(l[i]);
    return out;
  }
  static float middle(const std::vector<UiQuad>& glyphs) {
    return (glyphs.front().min.x + glyphs.back().max.x) * 0.5f;
  }

  Text* score = nullptr;
  Image* icon = nullptr;
  Text* coins = nullptr;
  GameObject* badge = nullptr;
};

TEST_F(UiChange, ATextThatChangesIsDrawnAloneAndItsNeighboursStayPut) {
  const std::vector<UiQuad> before = list();
  const std::vector<UiQuad> scoreBefore = glyphsFrom(before, 1);
  ASSERT_EQ(scoreBefore.size(), 6u);  // "Score9": the space draws nothing
  struct Case {
    const char* text;
    size_t glyphs;
  };
  // Longer, shorter and as long: each moves the glyphs after it in the list, never on screen.
  for (const Case& c : {Case{"Score 10", 7}, Case{"7", 1}, Case{"Score 42", 7}}) {
    SCOPED_TRACE(c.text);
    const uint64_t layouts = UiSystem::layoutCount(), redraws = UiSystem::redrawCount();
    score->setText(c.text);
    frame();
    EXPECT_EQ(UiSystem::layoutCount(), layouts) << "one text changed: nothing else is laid out";
    EXPECT_EQ(UiSystem::redrawCount(), redraws + 1);
    const std::vector<UiQuad> now = list();
    ASSERT_EQ(now.size(), before.size() - scoreBefore.size() + c.glyphs);
    // The text is centred in its rect again, whatever its length.
    EXPECT_NEAR(middle(glyphsFrom(now, 1)), 270.f, 2.f);
    // The backdrop before it, and the icon, the coins and the badge after it, are what they were.
    EXPECT_TRUE(sameQuad(now[0], before[0]));
    for (size_t k = 1; k <= before.size() - 1 - scoreBefore.size(); ++k)
      EXPECT_TRUE(sameQuad(now[now.size() - k], before[before.size() - k])) << "neighbour " << k << " from the end";
    // The coins after it change in turn, in their new place in the list.
    coins->setText(c.text);
    frame();
    EXPECT_EQ(UiSystem::layoutCount(), layouts);
    EXPECT_EQ(UiSystem::redrawCount(), redraws + 2);
    expectSame(list(), wholeLayout());
    coins->setText("12");
    frame();
  }
}

TEST_F(UiChange, AColourOrAFillRedrawsOnlyItsGraphicAndAHiddenOneNothing) {
  const uint64_t layouts = UiSystem::layoutCount();
  const size_t iconAt = 1 + glyphsFrom(list(), 1).size();
  icon->setColor(Vec4(1, 0, 0, 1));
  frame();
  EXPECT_EQ(list()[iconAt].color, Vec4(1, 0, 0, 1));
  // At no fill the icon leaves the list and the coins take its place; filled again, it is back.
  icon->setFillAmount(0);
  frame();
  EXPECT_EQ(list()[iconAt].texture, FontAtlas::Get().texture());
  expectSame(list(), wholeLayout());
  const uint64_t afterWhole = UiSystem::layoutCount();
  icon->setFillAmount(0.5f);
  frame();
  EXPECT_EQ(list()[iconAt].color, Vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(list()[iconAt].clip.z, list()[iconAt].min.x + (list()[iconAt].max.x - list()[iconAt].min.x) * 0.5f);
  EXPECT_EQ(UiSystem::layoutCount(), afterWhole);
  EXPECT_EQ(afterWhole, layouts + 1) << "only the test's own whole layout";

  // A hidden text's change shows nothing now, and shows when the text is shown.
  coins->gameObject().SetActive(false);
  frame();
  const uint64_t redraws = UiSystem::redrawCount();
  coins->setText("99999");
  frame();
  EXPECT_EQ(UiSystem::redrawCount(), redraws);
  coins->gameObject().SetActive(true);
  frame();
  EXPECT_EQ(glyphsFrom(list(), iconAt + 1).size(), 5u);
}

// A changed text that grows the font atlas moves every other text's glyphs in it: the whole tree
// is laid out, and the texts drawn before it sample their own glyphs still.
TEST_F(UiChange, ATextThatGrowsTheAtlasLaysTheWholeTreeOut) {
  const int widthBefore = FontAtlas::Get().width(), heightBefore = FontAtlas::Get().height();
  const uint64_t layouts = UiSystem::layoutCount();
  // Hundreds of letters at a large size: far more than the first atlas holds.
  std::string letters;
  for (uint32_t c = 0x100; c < 0x17F; ++c) {
    letters += static_cast<char>(0xC0 | (c >> 6));
    letters += static_cast<char>(0x80 | (c & 0x3F));
  }
  coins->setFontSize(128);
  coins->setText(letters);
  frame();
  ASSERT_GT(FontAtlas::Get().width() * FontAtlas::Get().height(), widthBefore * heightBefore)
      << "the coins were to grow the atlas";
  EXPECT_GT(UiSystem::layoutCount(), layouts);
  const std::vector<UiQuad> now = list();
  expectSame(now, wholeLayout());
}

TEST_F(UiChange, AMovedWidgetIsLaidOutWithWhatItHoldsAndTapsFollowIt) {
  GameObject& panel = widget("panel", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 300));
  panel.AddComponent<Image>().setColor(Vec4(1, 1, 1, 1));
  GameObject& ok = widget("ok", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 100), &panel);
  ok.AddComponent<Image>();
  ok.AddComponent<Button>();
  widget("label", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 100), &ok).AddComponent<Text>().setText("OK");
  frame();
  const uint64_t layouts = UiSystem::layoutCount(), moves = UiSystem::movedCount();
  ASSERT_EQ(UiSystem::TargetAt(Vec2(270, 480)), ok.GetComponent<Button>());

  // Slid 300 units right (150 pixels at half scale): the panel, its button and the button's text.
  RectTransform::Of(panel).setAnchoredPosition(Vec2(300, 0));
  frame();
  EXPECT_EQ(UiSystem::layoutCount(), layouts);
  EXPECT_EQ(UiSystem::movedCount(), moves + 1);
  EXPECT_FLOAT_EQ(rt(ok).screenRect().center().x, 420.f);
  EXPECT_EQ(UiSystem::TargetAt(Vec2(420, 480)), ok.GetComponent<Button>());
  EXPECT_EQ(UiSystem::TargetAt(Vec2(270, 480)), nullptr);
  const std::vector<UiQuad> moved = list();
  expectSame(moved, wholeLayout());

  // Out of the window's sight the button's hit rect goes: that takes the whole tree again.
  const uint64_t whole = UiSystem::layoutCount();
  RectTransform::Of(panel).setAnchoredPosition(Vec2(2000, 0));
  frame();
  EXPECT_EQ(UiSystem::layoutCount(), whole + 1);
  EXPECT_EQ(UiSystem::TargetAt(Vec2(420, 480)), nullptr);
  expectSame(list(), wholeLayout());
}

}  // namespace
}  // namespace rr::ui::test
