// Sliders (range, fill, drag) and scroll views (drag, inertia, snapping to entries, buttons inside).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UiTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"

namespace rr::ui::test {
namespace {

// Drives a slider and a horizontal scroll view through setters and simulated pointer or wheel
// input, then compares values and positions with numbers worked out from the layout. Two fixtures
// build the widgets and record listener calls in a vector, so tests can check how often a change
// was reported and with what value. Scroll movement takes engine time, so tests let it run out
// before reading where the list came to rest.
Vec2 px(float x, float y) { return Vec2(x, y) * 0.5f; }

// The minimum keeps its default of 0 and the maximum is set to 10, so a value v sits at the
// fraction v / 10 of the bar.
class UiSlider : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A bar 800 units wide from x 140 to 940, with a fill and a handle.
    GameObject& o = widget("sliderloading", Vec2(0), Vec2(0), {140, 900}, {800, 60});
    slider = &o.AddComponent<Slider>();
    GameObject& fill = GameObject::Create("fill", &o);
    RectTransform::Of(fill).Stretch();
    fill.AddComponent<Image>();
    GameObject& handle = widget("handle", Vec2(0), Vec2(0.5f), {0, 0}, {40, 0}, &o);
    slider->setFillRect(&rt(fill));
    slider->setHandleRect(&rt(handle));
    slider->setMaxValue(10);
    // Added last, so heard holds nothing from the set-up.
    slider->AddListener([this](float v) { heard.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> heard;
};

TEST_F(UiSlider, ValueStaysInRangeAndDrivesFillAndHandle) {
  struct Case {
    float set, expected;
  } cases[] = {{4, 4}, {15, 10}, {-3, 0}, {2.5f, 2.5f}};
  for (const Case& c : cases) {
    slider->setValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.set;
    // For 2.5 the fill's right anchor and the handle's left anchor both go to 0.25; for 15 the
    // value is held at 10 and both go to 1.
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, c.expected / 10) << c.set;
    EXPECT_FLOAT_EQ(slider->handleRect()->anchorMin().x, c.expected / 10) << c.set;
  }
  // Listeners get the value after it is limited: 10 for 15, and 0 for -3.
  EXPECT_EQ(heard, (std::vector<float>{4, 10, 0, 2.5f}));
  slider->setValue(2.5f);  // no change, no word
  // The value does change to 7, but heard keeps its four entries.
  slider->SetValueWithoutNotify(7);
  EXPECT_EQ(heard.size(), 4u);
  slider->setWholeNumbers(true);
  // 6.6 becomes 7, so the fraction is rounded and not cut off.
  slider->setValue(6.6f);
  EXPECT_FLOAT_EQ(slider->value(), 7);
  slider->setMaxValue(5);  // a smaller range pulls the value in
  EXPECT_FLOAT_EQ(slider->value(), 5);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);

  // The refused values below write to the log; the echo is off meanwhile to keep that out of the
  // test output.
  Log::SetEchoToStderr(false);
  Log::StartCapture();
  // NaN compares false with both ends of a range, so a plain limit check would not stop it. It and
  // the infinite minimum are refused, leaving value 5 and minimum 0.
  slider->setValue(std::nanf(""));
  slider->setMinValue(INFINITY);
  EXPECT_FLOAT_EQ(slider->value(), 5);
  EXPECT_FLOAT_EQ(slider->minValue(), 0);
  EXPECT_TRUE(Log::CapturedContains("slider 'sliderloading': the value must be a number"));
  Log::SetEchoToStderr(true);
}

TEST_F(UiSlider, PressAndDragSetTheValueOnlyWhenInteractable) {
  frame();
  press(px(140 + 200, 930));  // a quarter along
  EXPECT_NEAR(slider->value(), 2.5f, 0.01f);
  move(px(140 + 600, 930));
  EXPECT_NEAR(slider->value(), 7.5f, 0.01f);
  // The bar ends at 940. The slider keeps following a drag that has left it and holds the value at
  // the maximum.
  move(px(2000, 930));  // past the end
  EXPECT_FLOAT_EQ(slider->value(), 10);
  release(px(2000, 930));
  slider->setInteractable(false);
  // This spot gave 2.5 on the first press, so an unchanged 10 shows that the tap was ignored.
  tap(px(140 + 200, 930));
  EXPECT_FLOAT_EQ(slider->value(), 10);
}

// The content's anchored x is the distance of the row's left edge from the viewport's. Entry i is
// centred at 200 + 400 × i in the row and the viewport's centre is at 300, so centring it takes x
// = 100 - 400 × i: 100 for entry 0, -1500 for entry 4. Without snapping, x stays between -1400 and
// 0.
class UiScroll : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A viewport 600 units wide centred on the canvas, over a row of five entries 400 apart.
    GameObject& view = widget("scrollshop", Vec2(0.5f), Vec2(0.5f), {0, 0}, {600, 400});
    view.AddComponent<Image>();
    scroll = &view.AddComponent<ScrollView>();
    GameObject& content = widget("content", Vec2(0, 0.5f), Vec2(0, 0.5f), {0, 0}, {2000, 400}, &view);
    for (int i = 0; i < 5; ++i)
      widget("entry" + std::to_string(i), Vec2(0, 0.5f), Vec2(0.5f), {200 + 400 * i, 0}, {360, 360}, &content);
    scroll->setContent(&rt(content));
    scroll->setSnapToEntries(true);
    scroll->AddSnapListener([this](int i) { snapped.push_back(i); });
    frame();
    // The second argument makes the snap immediate: one frame later entry 0 is centred, with no
    // need for settle.
    ASSERT_TRUE(scroll->SnapTo(0, true));
    frame();
  }
  // How far entry i's centre is from the viewport's centre, in units.
  float offsetOf(int i) {
    GameObject* entry = scroll->content()->gameObject().FindChild("entry" + std::to_string(i));
    // The canvas is 1080 units wide, so its centre and the viewport's are at x 540. A positive
    // result means the entry lies to the right.
    return (rt(*entry).canvasRect().center().x - 540.f);
  }
  void settle() { Engine::RunSeconds(1.5); }

  ScrollView* scroll = nullptr;
  std::vector<int> snapped;
};

TEST_F(UiScroll, SnapToCentresAnEntryAndRefusesOneThatIsNotThere) {
  EXPECT_NEAR(offsetOf(0), 0, 0.01f);
  EXPECT_TRUE(scroll->SnapTo(3));
  settle();
  EXPECT_NEAR(offsetOf(3), 0, 0.01f);
  EXPECT_EQ(scroll->currentEntry(), 3);
  // The immediate snap in SetUp is reported too, hence the leading 0.
  EXPECT_EQ(snapped, (std::vector<int>{0, 3}));
  Log::SetEchoToStderr(false);
  Log::StartCapture();
  EXPECT_FALSE(scroll->SnapTo(5));
  EXPECT_TRUE(Log::CapturedContains("scroll view 'scrollshop': no entry 5 (it has 5)"));
  Log::SetEchoToStderr(true);
}

TEST_F(UiScroll, ReleaseSettlesOnTheNearestEntryOrTheNextAfterAFlick) {
  const Vec2 start = px(540, 960);
  // After -150, entry 0 is 150 off centre and entry 1 is 250, so entry 0 wins; after -250 it is
  // the other way round. The flick leaves entry 0 nearest, but moves 30 units a frame against 5 in
  // the first case, so the list goes on to entry 1. After -1250, entry 3, which began 1200 away,
  // is 50 off.
  struct Case {
    const char* what;
    float dragUnits;
    int frames;
    int expected;
  } cases[] = {
      {"a slow short drag falls back", -150, 30, 0},
      {"a slow drag past halfway moves on", -250, 30, 1},
      {"a quick flick moves on by one", -60, 2, 1},
      {"a slow drag the other way past the first stays at the first", 300, 30, 0},
      {"a long drag settles on the entry nearest its end", -1250, 60, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(scroll->SnapTo(0, true));
    frame();
    // Cleared after the reset to entry 0, so just the drag's own report remains. One is expected
    // even when the list falls back to the entry it started on.
    snapped.clear();
    drag(start, start + px(c.dragUnits, 0), c.frames);
    settle();
    EXPECT_EQ(scroll->currentEntry(), c.expected);
    EXPECT_NEAR(offsetOf(c.expected), 0, 0.01f);
    EXPECT_EQ(snapped, std::vector<int>{c.expected});
    EXPECT_FALSE(scroll->moving());
  }
}

TEST_F(UiScroll, AButtonInAnEntryClicksOnATapAndHandsADragToTheScrollView) {
  GameObject* entry = scroll->content()->gameObject().FindChild("entry0");
  entry->AddComponent<Image>();
  Button& buy = entry->AddComponent<Button>();
  int clicks = 0;
  buy.AddListener([&] { ++clicks; });
  frame();
  tap(px(540, 960));
  EXPECT_EQ(clicks, 1);
  // The content follows the pointer, so entry 0 ends at about x 60 to 420 and the release at 240
  // is still over the button. No click comes because the scroll view has taken over the drag.
  drag(px(540, 960), px(540 - 300, 960), 20);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(buy.pressed());
  settle();
  EXPECT_EQ(scroll->currentEntry(), 1);
}

TEST_F(UiScroll, WithoutSnappingAThrowGlidesSlowsAndStopsAtTheEnd) {
  scroll->setSnapToEntries(false);
  // The row's left edge rests at the viewport's left edge: x from 240 to 2240 in units.
  scroll->content()->setAnchoredPosition(Vec2(0));
  frame();
  drag(px(700, 960), px(500, 960), 4);  // a quick throw to the left
  // Read after the release frame, so further movement comes from the throw and not from the
  // pointer.
  const float released = scroll->content()->anchoredPosition().x;
  const float speed = std::fabs(scroll->velocity());
  EXPECT_GT(speed, 100.f);
  Engine::RunSeconds(0.25);
  EXPECT_LT(scroll->content()->anchoredPosition().x, released);  // still gliding
  EXPECT_LT(std::fabs(scroll->velocity()), speed);               // and slowing
  Engine::RunSeconds(5);
  EXPECT_FALSE(scroll->moving());
  // Dragging far past the end stops with the row's right edge at the viewport's.
  drag(px(800, 960), px(-3000, 960), 40);
  Engine::RunSeconds(3);
  // The row can move by its length less the viewport's, 2000 - 600 = 1400, though the drag covers
  // 3800.
  EXPECT_NEAR(scroll->content()->anchoredPosition().x, -(2000.f - 600.f), 0.01f);
  EXPECT_NEAR(scroll->content()->canvasRect().max.x, 540.f + 300.f, 0.01f);
}

TEST_F(UiScroll, TheWheelScrollsTheListUnderTheMouse) {
  auto wheel = [this](Vec2 at, float notches) {
    Input::QueueWheel(at.x, at.y, notches);
    frame();
    settle();
  };
  // The viewport is 400 high around y 960 and covers 760 to 1160, so y 1500 is outside it.
  const Vec2 over = px(540, 960), beside = px(540, 1500);
  // Snapping: one notch towards the player moves on one entry, away goes back; never past the ends.
  wheel(over, -1);
  EXPECT_EQ(scroll->currentEntry(), 1);
  wheel(over, -1);
  EXPECT_EQ(scroll->currentEntry(), 2);
  wheel(over, 1);
  EXPECT_EQ(scroll->currentEntry(), 1);
  wheel(beside, -1);
  EXPECT_EQ(scroll->currentEntry(), 1) << "a wheel away from the list leaves it";
  // One notch back from entry 1 is enough; the other five must leave the list at entry 0.
  for (int i = 0; i < 6; ++i) wheel(over, 1);
  EXPECT_EQ(scroll->currentEntry(), 0);
  EXPECT_NEAR(offsetOf(0), 0, 0.01f);

  // Without snapping a notch moves the content one step, and the ends hold.
  scroll->setSnapToEntries(false);
  scroll->content()->setAnchoredPosition(Vec2(0));
  frame();
  wheel(over, -2);
  EXPECT_NEAR(scroll->content()->anchoredPosition().x, -2 * ScrollView::kWheelStep, 0.01f);
  // Five notches back from two steps in would overshoot by three.
  wheel(over, 5);
  EXPECT_NEAR(scroll->content()->anchoredPosition().x, 0, 0.01f) << "the start holds";
}

}  // namespace
}  // namespace rr::ui::test
