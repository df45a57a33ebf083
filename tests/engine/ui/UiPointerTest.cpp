// Which widget a press reaches, how buttons answer it, presses by name and the panels shown.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "engine/ui/UiTestSupport.h"
#include "platform/engine/StateDump.h"
#include "platform/engine/UiDrawList.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Panel.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"

namespace rr::ui::test {
namespace {

// Builds small canvases, plays presses and taps on them and checks what UiSystem answers: the
// target under a point, a button's clicks and look, the lists of widgets and panels, and the
// reason a named press or tap is refused. Widgets are placed in reference units, while input,
// screen rectangles and tap points are in window pixels, so px converts between them. A simulated
// tap goes through queued input and engine frames; Click and PressByName reach the listeners at
// once, with no frame in between.
class UiPointer : public UiFixture {
 protected:
  // Anchor and pivot are both zero, so the box runs from pos to pos + size, measured from the
  // parent's corner. A child at {50, 50} in a parent at {100, 100} therefore starts at {150, 150}
  // on the canvas.
  Button& button(std::string_view name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = widget(name, Vec2(0), Vec2(0), pos, size, parent);
    o.AddComponent<Image>();
    return o.AddComponent<Button>();
  }
  // Reads the button's own count, so a test can check for a click without adding a listener.
  int clicksOf(Button& b) { return static_cast<int>(b.clicks()); }
};

// Window pixels are half the reference units at 540 × 960.
Vec2 px(float x, float y) { return Vec2(x, y) * 0.5f; }

TEST_F(UiPointer, APressReachesTheTopmostWidgetUnderIt) {
  Button& play = button("btnplay", {100, 100}, {400, 200});
  Button& inner = button("btninner", {50, 50}, {100, 100}, &play.gameObject());
  // A panel shown over part of the play button: its background blocks what lies beneath.
  GameObject& cover = widget("cover", Vec2(0), Vec2(0), {300, 0}, {600, 600});
  // The cover spans x 300 to 900 and y 0 to 600, so the point (350, 150) lies both in it and in
  // btnplay. It blocks the press without being a target itself, hence the expected null.
  cover.AddComponent<Image>();
  Button& hidden = button("btnhidden", {700, 700}, {100, 100});
  // The point (750, 750) is inside this button and outside the cover, so being inactive is what
  // makes the press miss.
  hidden.gameObject().SetActive(false);
  // A button scrolled out of its viewport cannot be pressed.
  GameObject& view = widget("view", Vec2(0), Vec2(0), {100, 1000}, {400, 200});
  // The point (200, 1100) meets the viewport but no button, so the press falls to the scroll view
  // itself.
  ScrollView& scroll = view.AddComponent<ScrollView>();
  GameObject& content = widget("content", Vec2(0), Vec2(0), {0, 0}, {1200, 200}, &view);
  scroll.setContent(&rt(content));
  Button& outside = button("btnoutside", {600, 0}, {200, 200}, &content);
  frame();

  struct Case {
    const char* what;
    Vec2 at;
    PointerTarget* expected;
  } cases[] = {
      {"the button alone", px(120, 280), &play},
      {"a child over its parent", px(200, 200), &inner},
      {"under the cover", px(350, 150), nullptr},
      {"a hidden button", px(750, 750), nullptr},
      {"inside the viewport", px(200, 1100), &scroll},
      {"outside the viewport", px(650, 1100), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(UiSystem::TargetAt(c.at), c.expected) << c.what;
  (void)outside;
  cover.SetActive(false);
  frame();
  EXPECT_EQ(UiSystem::TargetAt(px(350, 150)), &play);
}

TEST_F(UiPointer, ReleaseOverTheButtonClicksAndTheGameStillSeesThePress) {
  Button& b = button("btnplay", {100, 100}, {400, 200});
  int heard = 0;
  b.AddListener([&] { ++heard; });
  frame();
  press(px(300, 200));
  // The UI marks the press as taken but does not swallow it. Game code that should ignore presses
  // on widgets has to ask pressTakenByUi as well.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::pressTakenByUi());
  EXPECT_TRUE(b.pressed());
  // Press feedback: darker and a little smaller.
  const UiQuad& q = UiDrawList::Current().quads()[0];
  EXPECT_LT(q.color.r, 1.f);
  // 400 units are 200 window pixels, so the pressed quad is 200 times the scale wide.
  EXPECT_NEAR(q.max.x - q.min.x, 200.f * Button::kPressedScale, 0.01f);
  EXPECT_EQ(heard, 0);  // a click is the release
  release(px(300, 200));
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(b.pressed());
  EXPECT_EQ(UiDrawList::Current().quads()[0].color, Vec4(1));

  // A press at the very edge still clicks, although the pressed button shrinks away from it.
  tap(px(499, 299));
  EXPECT_EQ(heard, 2);
  // Sliding off before the release: no click.
  press(px(300, 200));
  // The move runs a frame of its own, so the pointer has left the button before the release
  // arrives.
  move(px(900, 900));
  release(px(900, 900));
  EXPECT_EQ(heard, 2);
  // A press elsewhere is the game's alone.
  press(px(900, 900));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::pressTakenByUi());
  release(px(900, 900));
  // Not interactable: faded and deaf.
  b.setInteractable(false);
  tap(px(300, 200));
  EXPECT_EQ(heard, 2);
  EXPECT_LT(UiDrawList::Current().quads()[0].color.a, 1.f);
}

TEST_F(UiPointer, ListenersAddedWhileClickingRunFromTheNextClick) {
  Button& b = button("btn", {0, 0}, {100, 100});
  int first = 0, later = 0;
  b.AddListener([&] {
    ++first;
    b.AddListener([&] { ++later; });
  });
  b.Click();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(later, 0);
  // Drops both the outer listener and the one it added, so the second half starts with no
  // listeners and with first at 1.
  b.RemoveAllListeners();
  b.AddListener([&] {
    ++first;
    // Removal takes effect inside the running click: the listener registered after this one is
    // skipped. The first Click below brings first to 2, and the second finds nothing to call.
    b.RemoveAllListeners();
  });
  b.AddListener([&] { ++later; });
  b.Click();
  b.Click();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(later, 0);
}

TEST_F(UiPointer, PressByNameClicksOrSaysWhyNot) {
  Button& play = button("btnplay", {0, 0}, {100, 100});
  int clicks = 0;
  play.AddListener([&] { ++clicks; });
  GameObject& panel = widget("panelpause", Vec2(0), Vec2(0), {0, 0}, {500, 500});
  // btnresume itself stays active; it counts as hidden because its parent panel is switched off.
  button("btnresume", {0, 0}, {100, 100}, &panel);
  panel.SetActive(false);
  widget("textscore", Vec2(0), Vec2(0), {0, 0}, {10, 10});
  button("btntwice", {0, 0}, {10, 10});
  button("btntwice", {20, 0}, {10, 10});
  Button& off = button("btnoff", {0, 0}, {10, 10});
  off.setInteractable(false);
  Button& disabled = button("btndisabled", {0, 0}, {10, 10});
  // Disabling the component and clearing interactable are separate states, and each gives its own
  // reason.
  disabled.setEnabled(false);

  std::string why;
  EXPECT_TRUE(UiSystem::PressByName("btnplay", &why));
  EXPECT_EQ(clicks, 1);
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {
      {"btnmissing", "no button named 'btnmissing'"},
      {"textscore", "'textscore' is not a button"},
      {"btnresume", "button 'btnresume' is hidden"},
      {"btntwice", "2 buttons are named 'btntwice'; a widget's name must be unique"},
      {"btnoff", "button 'btnoff' is not interactable"},
      {"btndisabled", "button 'btndisabled' is disabled"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(UiSystem::PressByName(c.name, &why)) << c.name;
    EXPECT_EQ(why, c.reason);
  }
  // Two widgets share the name, yet it is listed once.
  EXPECT_EQ(UiSystem::DuplicateNames(), std::vector<std::string>{"btntwice"});
}

TEST_F(UiPointer, TheWidgetListSaysWhereEachButtonIsAndWhatATapThereReaches) {
  button("btnplay", {100, 100}, {400, 200});
  // A badge drawn over the shop button's centre, and a backdrop covering the settings button whole.
  button("btnshop", {100, 400}, {400, 200});
  // The badge spans (250, 450) to (350, 550) and btnshop's centre is (300, 500), so a tap on that
  // centre reaches the badge although most of btnshop is uncovered.
  button("badge", {250, 450}, {100, 100});
  button("btnsetting", {600, 100}, {200, 200});
  // The sheet runs from (550, 50) to (950, 450) and encloses btnsetting, which spans (600, 100) to
  // (800, 300). Having an image but no button, the sheet is not listed either.
  GameObject& sheet = widget("sheet", Vec2(0), Vec2(0), {550, 50}, {400, 400});
  sheet.AddComponent<Image>();
  button("btnoff", {100, 800}, {100, 100}).setInteractable(false);
  GameObject& other = GameObject::Create("other");
  other.AddComponent<Canvas>().setSortingOrder(3);
  GameObject& x = GameObject::Create("btnx", &other);
  RectTransform::Of(x).Place(Vec2(0), Vec2(0), {100, 1000}, {100, 100});
  x.AddComponent<Image>();
  x.AddComponent<Button>();
  frame();

  std::map<std::string, UiSystem::Widget> listed;
  // Keyed by name for easy lookup, which loses the order of the list; the dump below checks its
  // first element by index.
  for (const auto& w : UiSystem::Widgets()) listed[w.name] = w;
  EXPECT_EQ(listed.count("btnsetting"), 0u) << "hidden under the sheet";
  EXPECT_EQ(listed.count("btnoff"), 0u) << "takes no taps";
  // The four are btnplay, btnshop, badge and btnx.
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed["btnplay"].top, "btnplay");
  EXPECT_EQ(listed["btnshop"].top, "badge");
  EXPECT_EQ(listed["btnx"].canvas, "other");
  EXPECT_EQ(listed["btnplay"].canvas, "canvas");
  EXPECT_EQ(listed["btnplay"].rect.min, px(100, 100));
  EXPECT_EQ(listed["btnplay"].rect.size(), px(400, 200));

  const nlohmann::json dump = StateDump::Build()["widgets"];
  ASSERT_EQ(dump.size(), 4u);
  EXPECT_EQ(dump[0]["name"], "btnplay");
  // The dumped rectangle is x, y, width and height in window pixels: position (100, 100) and size
  // 400 × 200 in units are halved.
  EXPECT_EQ(dump[0]["rect"], nlohmann::json({50, 50, 200, 100}));

  // A tap on a widget by name lands at its centre, through the pointer.
  int clicks = 0;
  listed.clear();
  Button* play = GameObject::Find("btnplay")->GetComponent<Button>();
  play->AddListener([&] { ++clicks; });
  Vec2 at;
  ASSERT_TRUE(UiSystem::TapPointOf("btnplay", at));
  // The corner (100, 100) plus half of 400 × 200 gives (300, 200) in units.
  EXPECT_EQ(at, px(300, 200));
  tap(at);
  EXPECT_EQ(clicks, 1);
  std::string why;
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {
      {"btnmissing", "no widget named 'btnmissing'"},
      {"sheet", "'sheet' takes no taps"},
      {"btnsetting", "'btnsetting' is not shown where it can be tapped (disabled, covered or off screen)"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(UiSystem::TapPointOf(c.name, at, &why)) << c.name;
    EXPECT_EQ(why, c.reason);
  }
  // No frame runs between hiding and asking, so the refusal follows the active state at once.
  x.SetActive(false);
  EXPECT_FALSE(UiSystem::TapPointOf("btnx", at, &why));
  EXPECT_EQ(why, "'btnx' is hidden");
}

TEST_F(UiPointer, ShownPanelsListsTheActivePanelsInDrawingOrder) {
  GameObject& main = widget("panelmain", Vec2(0), Vec2(0), {0, 0}, {10, 10});
  main.AddComponent<Panel>();
  // As a child of panelmain, panelshop leaves the list when panelmain is hidden, although its own
  // state is not touched.
  GameObject& shop = widget("panelshop", Vec2(0), Vec2(0), {0, 0}, {10, 10}, &main);
  shop.AddComponent<Panel>();
  GameObject& pause = widget("panelpause", Vec2(0), Vec2(0), {0, 0}, {10, 10});
  pause.AddComponent<Panel>();
  widget("notapanel", Vec2(0), Vec2(0), {0, 0}, {10, 10});
  pause.SetActive(false);
  EXPECT_EQ(UiSystem::ShownPanels(), (std::vector<std::string>{"panelmain", "panelshop"}));
  main.SetActive(false);
  pause.SetActive(true);
  EXPECT_EQ(UiSystem::ShownPanels(), std::vector<std::string>{"panelpause"});
  EXPECT_EQ(StateDump::Build()["panels"], nlohmann::json::array({"panelpause"}));
}

TEST_F(UiPointer, WithoutDrawingWidgetsAreStillPlacedAndPressed) {
  Engine::Shutdown();  // start again with a toolkit that only lays out, as a headless run does
  UiSystem::Install(/*drawing=*/false);
  // The fixture's pointers were set before the shutdown, so both are set anew before button and
  // widget use canvasObject as the default parent.
  canvasObject = &GameObject::Create("canvas");
  canvas = &canvasObject->AddComponent<Canvas>();
  Button& b = button("btnplay", {100, 100}, {400, 200});
  GameObject& label = widget("label", Vec2(0), Vec2(0), {0, 0}, {400, 200}, &b.gameObject());
  label.AddComponent<Text>().setText("PLAY");
  tap(px(300, 200));
  EXPECT_EQ(clicksOf(b), 1);
  EXPECT_TRUE(UiDrawList::Current().quads().empty());
  // The text is never laid out, yet its box is placed: the right edge is at 100 + 400 = 500 units,
  // or 250 window pixels.
  EXPECT_EQ(label.GetComponent<Text>()->layouts(), 0u);
  EXPECT_NEAR(rt(label).screenRect().max.x, 250.f, 0.01f);
}

}  // namespace
}  // namespace rr::ui::test
