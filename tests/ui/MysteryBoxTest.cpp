// The mystery box: its close and reopen locks, where it leads when closed, the prize table, and
// the sparks around it.
#include <map>

#include "platform/engine/Random.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/FlowScene.h"
#include "ui/UiBoxEffct.h"

namespace game::test {
namespace {

// SetUp brings the game to its menu and opens a shut box there. The tests then press its buttons
// and follow the panels shown, whether a button has a tap point, and what the player owns. Closing
// leads to the score panel unless a test first sets buyitemboxintheshop, which keeps the box
// within the shop.
class MysteryBox : public FlowScene {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    save().SetInt("coinmuving", 1000000);  // no new best in the way of the score panel
    BuildToMenu();
    ui().openbox();
    Frames(1);
    // A fatal failure here keeps the test body from running without a box on screen.
    ASSERT_TRUE(Shown("panelbox"));
  }
  // Each prize raises just one of the three amounts, so the sum grows whichever is drawn: by 500
  // for coins, by 1 for a key. It tells that a prize was paid, not which one.
  int wealth() { return data().Getcoin() + data().getvan() + data().getkey(); }
};

TEST_F(MysteryBox, ClosesOnlyTwoSecondsAfterATapAndABoxFromTheRunGoesOnToTheScorePanel) {
  const int before = wealth();
  Press("btnopenbox");
  EXPECT_GT(wealth(), before);
  EXPECT_TRUE(Active("yourrandumitembox"));
  EXPECT_TRUE(Active("imgshow"));
  // The checks at 1.9 s and 2.1 s stand on either side of the two-second lock.
  GameSeconds(1.9);
  rr::Vec2 at;
  EXPECT_FALSE(rr::ui::UiSystem::TapPointOf("btnclosebox", at)) << "COLLECT takes no tap it would do nothing with";
  EXPECT_TRUE(Shown("panelbox"));
  GameSeconds(0.2);
  Press("btnclosebox");
  Frames(1);
  EXPECT_FALSE(Shown("panelbox"));
  EXPECT_FALSE(Active("imgshow"));
  EXPECT_TRUE(Shown("panellost"));
}

// Each box, the first and the next, says to tap it while it is shut, and says only its prize once open.
TEST_F(MysteryBox, TheHintToTapShowsWhileTheBoxIsShutAndThePrizeAlone) {
  // Marked as bought in the shop, the box closes without bringing up the score panel, so the next
  // one can be opened straight after it.
  ui().buyitemboxintheshop = true;
  for (int box = 0; box < 2; ++box) {
    SCOPED_TRACE(box ? "the next box" : "the first box");
    if (box) {
      // Closing the first box cleared the flag, so it has to be set again before the second opens.
      ui().buyitemboxintheshop = true;
      ui().openbox();
      Frames(1);
    }
    EXPECT_TRUE(Active("showtexbox"));
    EXPECT_FALSE(Active("yourrandumitembox"));
    TapOn("btnopenbox");
    Frames(1);
    EXPECT_TRUE(Active("yourrandumitembox"));
    EXPECT_FALSE(Active("showtexbox")) << "the hint to tap is gone with the box open";
    GameSeconds(2.1);
    TapOn("btnclosebox");
    Frames(1);
    ASSERT_FALSE(Shown("panelbox"));
  }
}

TEST_F(MysteryBox, CollectingABoxNotYetOpenedOpensItInsteadOfThrowingItAway) {
  const int before = wealth();
  Press("btnclosebox");
  Frames(1);
  EXPECT_TRUE(Shown("panelbox")) << "still there";
  EXPECT_GT(wealth(), before) << "and its prize paid";
  EXPECT_TRUE(Active("yourrandumitembox"));
  const int paid = wealth();
  // Opening the box through the close button starts the same two-second lock as a tap on the box,
  // so the closing press has to wait for it.
  GameSeconds(2.1);
  Press("btnclosebox");
  Frames(1);
  EXPECT_FALSE(Shown("panelbox")) << "then it closes as an opened box does";
  EXPECT_EQ(wealth(), paid);
}

TEST_F(MysteryBox, ABoxBoughtInTheShopStaysInTheShop) {
  ui().buyitemboxintheshop = true;
  Press("btnopenbox");
  GameSeconds(2.1);
  Press("btnclosebox");
  Frames(3);
  EXPECT_FALSE(Shown("panelbox"));
  EXPECT_FALSE(Shown("panellost"));
  // The close uses up the flag. Left set, it would make a later box from a run skip the score
  // panel.
  EXPECT_FALSE(ui().buyitemboxintheshop);
}

// One box, one prize: a tap on the opened box only cuts short the wait before COLLECT, the box then
// takes no more taps, and the next box opens at once.
TEST_F(MysteryBox, OneOpeningDrawsOnePrizeAndASecondTapOnlyCutsTheWaitShort) {
  Press("btnopenbox");
  const int afterFirst = wealth();
  rr::Vec2 at;
  EXPECT_FALSE(rr::ui::UiSystem::TapPointOf("btnclosebox", at));
  // Half a second is well inside the two-second lock, so COLLECT can be ready below only because
  // of the second tap.
  GameSeconds(0.5);
  Press("btnopenbox");
  Frames(1);
  EXPECT_EQ(wealth(), afterFirst) << "no second prize";
  EXPECT_TRUE(rr::ui::UiSystem::TapPointOf("btnclosebox", at)) << "COLLECT at once";
  // Twelve checks cover 0 to 5.5 s, well past the two-second wait, so a box that took taps again
  // once its lock ran out would be noticed.
  for (double t = 0; t < 6; t += 0.5) {
    EXPECT_FALSE(rr::ui::UiSystem::TapPointOf("btnopenbox", at)) << "the opened box still takes taps at " << t << " s";
    GameSeconds(0.5);
  }
  Press("btnclosebox");
  Frames(1);
  EXPECT_FALSE(Shown("panelbox"));
  ui().openbox();
  Frames(1);
  Press("btnopenbox");
  EXPECT_GT(wealth(), afterFirst) << "a new box opens";
}

TEST_F(MysteryBox, EachPrizeComesAQuarterOfTheTimeAndPaysWhatItSays) {
  // The fixed seed gives the same draws on each run, so the counts below cannot fail by chance now
  // and then.
  rr::Random::Seed(11);
  const int coins = data().Getcoin(), boards = data().getvan(), keys = data().getkey();
  std::map<std::string, int> seen;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    // The draw is called directly, without the box's taps and locks, so 4000 prizes need no game
    // time.
    ui().randumiteminthebox();
    ++seen[TextOf("yourrandumitembox")];
  }
  ASSERT_EQ(seen.size(), 4u);
  for (const auto& [line, n] : seen) {
    SCOPED_TRACE(line);
    // Each line is expected 1000 times. The standard deviation is √(4000 × 0.25 × 0.75), about 27,
    // so 110 allows roughly four of them.
    EXPECT_NEAR(n, kDraws / 4, 110);
  }
  // Both coin prizes go into one purse, so they are checked as one total: 1000 draws of each would
  // add 1,500,000.
  EXPECT_EQ(data().Getcoin() - coins, 500 * seen["Get 500 coin"] + 1000 * seen["Get 1000 coin"]);
  EXPECT_EQ(data().getvan() - boards, 3 * seen["x3 skateboard"]);
  EXPECT_EQ(data().getkey() - keys, seen["x1 Key revival"]);
}

TEST_F(MysteryBox, SparksFlyAFixedStepAFrameAndLastOneAndAHalfSeconds) {
  struct Case {
    int roll;
    float speed;
  };
  // Rolls of -1, 0 and 1 become 10, while -2 and 14 stay as they are, so none of these cases gives
  // a spark that hardly moves.
  for (const Case& c : {Case{-15, -15}, Case{-2, -2}, Case{-1, 10}, Case{0, 10}, Case{1, 10}, Case{14, 14}})
    EXPECT_FLOAT_EQ(UiBoxEffct::SparkSpeed(c.roll), c.speed) << c.roll;

  Press("btnopenbox");
  rr::GameObject* emitter = ui().showieffcts.get();
  ASSERT_NE(emitter, nullptr);
  GameSeconds(1.0);
  std::vector<rr::GameObject*> sparks;
  for (rr::Transform* t : emitter->transform().children()) sparks.push_back(&t->gameObject());
  // Sparks live 1.5 s, so none has gone after one second and the count is of all those made so
  // far, about one every tenth of a second.
  EXPECT_GE(sparks.size(), 8u);
  EXPECT_LE(sparks.size(), 11u);
  // The last child is the newest spark, with most of its life still ahead, so it will not vanish
  // during the frame measured below.
  rr::GameObject* spark = sparks.back();
  ASSERT_TRUE(spark->CompareTag("bum"));
  auto* fx = spark->GetComponent<UiBoxEffct>();
  auto* rect = spark->GetComponent<rr::ui::RectTransform>();
  const rr::Vec2 at = rect->anchoredPosition();
  Frames(1);
  // The step is the raw speed for each frame, not scaled by the frame's length.
  EXPECT_EQ(rect->anchoredPosition(), at + rr::Vec2(fx->speedx, fx->speedy));
  // Shut the emitter: every spark is gone 1.5 s after it was made.
  emitter->SetActive(false);
  // The shut emitter makes no new sparks, and 1.6 s outlasts even one made just before it was
  // shut.
  GameSeconds(1.6);
  EXPECT_EQ(emitter->transform().childCount(), 0u);
}

}  // namespace
}  // namespace game::test
