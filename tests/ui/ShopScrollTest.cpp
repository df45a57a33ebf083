// The upgrade shop's seven rows in windows too short to show them all, landscape first: each row's
// buy button can be brought into view by a drag, or by the mouse wheel, and a tap then reaches it.
#include "platform/engine/ui/RectTransform.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

const char* const kRows[] = {"imgjetpack",    "imgSuperSneakers", "imgSuperMagnet", "imgX2Coin",
                             "imgHoverboard", "MysteryBox",       "imgheadstart"};

class ShopScroll : public FlowScene, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    w_ = GetParam().first, h_ = GetParam().second;
    rr::Input::SetScreenSize(w_, h_);
    BuildToMenu();
    TapOn("btnopenshopinthemain");
    ASSERT_TRUE(Shown("shoppanel"));
  }

  // The widget as the tap finder lists it, if a tap at its centre reaches it and all of it shows.
  bool Reachable(const std::string& name) {
    for (const auto& w : rr::ui::UiSystem::Widgets()) {
      if (w.name != name) continue;
      const rr::ui::Rect whole = rr::GameObject::Find(name)->GetComponent<rr::ui::RectTransform>()->screenRect();
      const bool uncut = w.rect.size().x >= whole.size().x - 1 && w.rect.size().y >= whole.size().y - 1;
      return w.top == name && uncut;
    }
    return false;
  }
  rr::Vec2 ViewCentre() {
    const rr::ui::Rect r = rr::GameObject::Find("panel_main_shop")->GetComponent<rr::ui::RectTransform>()->screenRect();
    return (r.min + r.max) * 0.5f;
  }
  // A finger's drag up the list, a third of the window (window y grows upwards), which brings the
  // rows below into view.
  void DragUp() {
    const rr::Vec2 c = ViewCentre();
    const float step = h_ / 3.f / 8;
    rr::Input::QueuePress(c.x, c.y);
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
      rr::Input::QueueMove(c.x, c.y + step * i, false);
      Frames(1);
    }
    // Held still before lifting, so the list stops where the finger left it.
    Frames(4);
    rr::Input::QueueRelease(c.x, c.y + step * 8);
    Frames(30);
  }
  void Wheel(float notches) {
    const rr::Vec2 c = ViewCentre();
    rr::Input::QueueWheel(c.x, c.y, notches);
    Frames(20);
  }

  int w_ = 0, h_ = 0;
};

TEST_P(ShopScroll, EveryRowCanBeDraggedIntoViewAndTapped) {
  ASSERT_TRUE(Reachable(std::string(kRows[0]) + "_buy")) << "the first row must show as the shop opens";
  for (const char* row : kRows) {
    const std::string buy = std::string(row) + "_buy";
    for (int drags = 0; drags < 12 && !Reachable(buy); ++drags) DragUp();
    EXPECT_TRUE(Reachable(buy)) << buy << " cannot be brought into view by dragging";
  }
}

TEST_P(ShopScroll, TheWheelWalksTheListBothWays) {
  const std::string last = std::string(kRows[6]) + "_buy", first = std::string(kRows[0]) + "_buy";
  for (int notches = 0; notches < 30 && !Reachable(last); ++notches) Wheel(-1);
  EXPECT_TRUE(Reachable(last)) << "the wheel does not reach the last row";
  for (int notches = 0; notches < 30 && !Reachable(first); ++notches) Wheel(1);
  EXPECT_TRUE(Reachable(first)) << "the wheel does not bring the first row back";
}

INSTANTIATE_TEST_SUITE_P(Windows, ShopScroll,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2560, 1440}, std::pair{800, 480},
                                           std::pair{480, 640}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game::test
