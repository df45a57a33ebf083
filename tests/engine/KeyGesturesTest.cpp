// Keys turn into the pointer gestures a phone player makes, and the game's way of reading the
// pointer sees exactly one of them per key press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/KeyGestures.h"
#include "platform/engine/Log.h"

namespace rr {
namespace {

// A swipe detector of the kind the runner uses: remembers where the press began, and on release
// (or as soon as the drag passes the threshold) reports one direction; a short press-release is a
// tap, two taps close together a double tap.
struct Detector {
  std::vector<std::string> seen;
  bool tracking = false;
  bool fired = false;
  Vec3 start{0};
  int lastTapFrame = -100;
  int frame = 0;

  void step() {
    ++frame;
    const float threshold = Input::screenHeight() * 0.05f;
    const Vec3 p = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
      tracking = true;
      fired = false;
      start = p;
    }
    if (tracking && !fired) {
      const Vec3 d = p - start;
      if (std::abs(d.x) > threshold || std::abs(d.y) > threshold) {
        fired = true;
        if (std::abs(d.x) > std::abs(d.y)) seen.push_back(d.x > 0 ? "right" : "left");
        else seen.push_back(d.y > 0 ? "up" : "down");
      }
    }
    if (Input::GetMouseButtonUp(0)) {
      tracking = false;
      if (!fired) {
        if (frame - lastTapFrame <= 18) {
          seen.push_back("double-tap");
          lastTapFrame = -100;
        } else {
          lastTapFrame = frame;
        }
      }
    }
  }
};

class KeyGesturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Shutdown();
    Input::SetScreenSize(540, 960);
    KeyGestures::SetButtonPresser(nullptr);
    KeyGestures::SetFocusPresser(nullptr);
  }
  void TearDown() override {
    KeyGestures::SetButtonPresser(nullptr);
    KeyGestures::SetFocusPresser(nullptr);
    Engine::Shutdown();
  }
  std::vector<std::string> run(int frames) {
    Detector d;
    for (int i = 0; i < frames; ++i) {
      Input::BeginFrame();
      d.step();
    }
    return d.seen;
  }
};

TEST_F(KeyGesturesTest, EachKeyPressIsExactlyOneGesture) {
  struct Case {
    GameKey key;
    const char* gesture;
  };
  for (const Case c : {Case{GameKey::Up, "up"}, Case{GameKey::Down, "down"}, Case{GameKey::Left, "left"},
                       Case{GameKey::Right, "right"}, Case{GameKey::Space, "double-tap"}}) {
    SCOPED_TRACE(c.gesture);
    Input::Reset();
    EXPECT_TRUE(KeyGestures::OnKeyDown(c.key));
    EXPECT_EQ(run(30), std::vector<std::string>{c.gesture});
    EXPECT_FALSE(Input::GetMouseButton(0));  // the pointer is let go at the end
  }
}

TEST_F(KeyGesturesTest, QuickKeyPressesQueueUpAsSeparateGestures) {
  Input::Reset();
  KeyGestures::OnKeyDown(GameKey::Left);
  KeyGestures::OnKeyDown(GameKey::Left);
  KeyGestures::OnKeyDown(GameKey::Up);
  EXPECT_EQ(run(60), (std::vector<std::string>{"left", "left", "up"}));
}

TEST_F(KeyGesturesTest, SwipesStartAtTheCentreAndTravelAQuarterOfTheScreen) {
  Input::Reset();
  KeyGestures::OnKeyDown(GameKey::Right);
  std::vector<Vec3> positions;
  int frames = 0;
  while (Input::HasQueuedEvents()) {
    Input::BeginFrame();
    positions.push_back(Input::mousePosition());
    ++frames;
  }
  ASSERT_GE(frames, 3);  // over several frames, not at once
  EXPECT_EQ(positions.front(), Vec3(270, 480, 0));
  EXPECT_NEAR(positions.back().x - positions.front().x, 540 * 0.25f, 1);
  EXPECT_EQ(positions.back().y, 480);
}

TEST_F(KeyGesturesTest, EscapeAndEnterPressButtonsThroughTheUi) {
  std::vector<std::string> pressed;
  KeyGestures::SetButtonPresser([&](std::string_view name) {
    pressed.emplace_back(name);
    return true;
  });
  int focusPresses = 0;
  KeyGestures::SetFocusPresser([&] {
    ++focusPresses;
    return false;  // nothing has focus
  });
  EXPECT_TRUE(KeyGestures::OnKeyDown(GameKey::Escape));
  EXPECT_EQ(pressed, std::vector<std::string>{"BtnPause"}) << "the HUD's pause button";
  EXPECT_FALSE(KeyGestures::OnKeyDown(GameKey::Enter));
  EXPECT_EQ(focusPresses, 1);
  EXPECT_FALSE(Input::HasQueuedEvents());  // no pointer gesture for these
}

TEST_F(KeyGesturesTest, WithoutAUiEscapeAndEnterDoNothing) {
  Log::SetEchoToStderr(false);
  EXPECT_FALSE(KeyGestures::OnKeyDown(GameKey::Escape));
  EXPECT_FALSE(KeyGestures::OnKeyDown(GameKey::Enter));
  Log::SetEchoToStderr(true);
  EXPECT_FALSE(Input::HasQueuedEvents());
}

}  // namespace
}  // namespace rr
