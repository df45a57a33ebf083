// The power-up meters of a run and the head start, in the whole game scene: meter lengths by
// upgrade level, a second pickup starting a meter afresh, early ends, the jetpack's meter ending
// the flight, and the head-start button's press lock and its press with none left.
#include "platform/engine/Animator.h"
#include "platform/engine/ui/Slider.h"
#include "ui/FlowScene.h"

namespace game::test {
namespace {

class Meter : public FlowScene {
 protected:
  // In a live run, past the start ramp.
  void ToRun() {
    BuildToMenu();
    Press("btnplay");
    Seconds(1);
    ASSERT_TRUE(Playermuving::isplay);
  }

  // Until the head-start button, shown from the start, may be pressed 2 s into the run.
  void ToHeadStartOffer() {
    BuildToMenu();
    Press("btnplay");
    auto offered = [&] { return Playermuving::isplay && Active("btnitemfly") && ui().btnitemfly->enabled(); };
    for (int i = 0; i < 400 && !offered(); ++i) Frames(1);
    ASSERT_TRUE(ui().btnitemfly->enabled());
    ASSERT_TRUE(Active("btnitemfly"));
  }

  static float Value(const rr::Ref<rr::ui::Slider>& s) { return s->value(); }
  static bool Shown(const rr::Ref<rr::ui::Slider>& s) { return s->gameObject().activeInHierarchy(); }
};

TEST_F(Meter, LengthsGrowThreeSecondsALevelFromTen) {
  Build();
  struct Case {
    int level, steps;
  };
  for (const Case c : {Case{0, 100}, Case{1, 130}, Case{5, 250}, Case{6, 280}})
    EXPECT_EQ(ui().Getvalueslider(c.level), c.steps) << "level " << c.level;
}

// The sneakers at level 0 and 5: on for 10 and 25 s, the bar's maximum the meter's length.
TEST_F(Meter, TheSneakersLastTheirLevelsLength) {
  for (const auto& c : {std::pair{0, 10.0}, std::pair{5, 25.0}}) {
    SCOPED_TRACE(c.first);
    SetUp();
    save().SetInt("giay", c.first);
    ToRun();
    FreezeRunnerLive();
    ui().StartRoutine(ui().delayslideritemgiay(0));
    Frames(1);
    EXPECT_TRUE(Manageritem::giay);
    EXPECT_TRUE(Shown(ui().timeriteamgiay));
    EXPECT_TRUE(Active("panelslidergiay"));
    EXPECT_FLOAT_EQ(ui().timeriteamgiay->maxValue(), c.first * 30 + 100);
    GameSeconds(c.second - 0.3);
    EXPECT_TRUE(Manageritem::giay);
    GameSeconds(0.5);
    EXPECT_FALSE(Manageritem::giay);
    EXPECT_FALSE(Active("panelslidergiay"));
    EXPECT_FALSE(runner().giayleft->activeSelf());
    TearDown();
  }
}

// A second magnet: off for 0.2 s while the old meter lets go, then a fresh meter from 0 and the
// magnet taken up again (its pickup flash shows).
TEST_F(Meter, ASecondMagnetRestartsTheMeterAfterTwoTenths) {
  ToRun();
  FreezeRunnerLive();
  ui().StartRoutine(ui().delayslideritemhut(0));
  GameSeconds(4);
  ASSERT_TRUE(Manageritem::hutcoin);
  ASSERT_GT(UImanager::valuex2, 35);
  ASSERT_FALSE(runner().itemeffct->activeSelf());

  ui().StartRoutine(ui().delayslideritemhut(0));
  GameSeconds(0.1);
  EXPECT_FALSE(Manageritem::hutcoin);
  EXPECT_FALSE(runner().itemeffct->activeSelf());
  GameSeconds(0.15);
  EXPECT_TRUE(Manageritem::hutcoin);
  EXPECT_TRUE(runner().itemeffct->activeSelf()) << "GetIkmagnet again";
  EXPECT_TRUE(runner().magnet[9]->activeSelf());
  EXPECT_LE(UImanager::valuex2, 2) << "counting from 0";
  EXPECT_LE(Value(ui().timeriteamhut), 2);
  GameSeconds(9.6);
  EXPECT_TRUE(Manageritem::hutcoin) << "a whole 10 s from the restart";
  GameSeconds(0.5);
  EXPECT_FALSE(Manageritem::hutcoin);
  EXPECT_FALSE(runner().magnet[9]->activeSelf());
}

// A meter whose flag is cleared from outside ends at its next step and cleans up; the board's
// also ends when a long flight starts.
TEST_F(Meter, AClearedFlagOrALongFlightEndsAMeterEarly) {
  ToRun();
  FreezeRunnerLive();
  ui().StartRoutine(ui().delayslideritemx2(0));
  ui().StartRoutine(ui().delayslideritem(1, "van"));
  GameSeconds(2);
  ASSERT_TRUE(Manageritem::x2coin);
  ASSERT_TRUE(Active("panelslidervan"));

  Manageritem::x2coin = false;
  Manageritem::baylongcoin = true;
  GameSeconds(0.15);
  EXPECT_FALSE(Active("panelsliderx2"));
  EXPECT_FALSE(Shown(ui().timeriteamx2));
  EXPECT_FALSE(Active("panelslidervan"));
  EXPECT_FALSE(Manageritem::van);
  EXPECT_FALSE(runner().skate[9]->activeSelf());
}

// The jetpack's meter starts at cruise height, runs 10 s at level 0 and brings the flight down
// 3 s after it fills.
TEST_F(Meter, TheJetpackMeterEndsTheFlightThreeSecondsAfterItFills) {
  ToRun();
  Seconds(3);  // on the start line, the intro done
  runner().StartRoutine(runner().delaydestroiitemlong());
  for (int i = 0; i < 120 && !Shown(ui().timeriteambay); ++i) Frames(1);
  ASSERT_TRUE(Shown(ui().timeriteambay));
  EXPECT_NEAR(runner().transform().position().y, 14.9f, 0.05f);
  EXPECT_FLOAT_EQ(ui().timeriteambay->maxValue(), 100);
  // Each 0.1 s step ends on a whole frame: at the run's pace that is a little more.
  GameSeconds(12.6);
  EXPECT_TRUE(Manageritem::baylongcoin);
  EXPECT_EQ(Playermuving::speedmuving, 30);
  EXPECT_FLOAT_EQ(Value(ui().timeriteambay), 100);
  GameSeconds(1.5);
  EXPECT_FALSE(Manageritem::baylongcoin);
  EXPECT_EQ(Playermuving::speedmuving, 15);
  EXPECT_FALSE(Shown(ui().timeriteambay));
}

// Pressed twice within a second, the head start flies once and costs one.
TEST_F(Meter, AHeadStartPressedTwiceWithinASecondIsUsedOnce) {
  save().SetInt("fly", 2);
  ToHeadStartOffer();
  Press("btnitemfly");
  GameSeconds(0.5);
  Press("btnitemfly");
  Frames(2);
  EXPECT_EQ(data().GetFly(), 1);
  EXPECT_EQ(TextOf("CountItemFly"), "1");
  EXPECT_TRUE(Manageritem::usingbayitembuy);
  EXPECT_TRUE(Manageritem::baylongcoin);
  EXPECT_EQ(Playermuving::speedmuving, 30);
  EXPECT_TRUE(ui().panelshowitem->GetComponent<rr::Animator>()->GetBool("clic"));
}

// The button stays up to 3 s after the last head start is used: a press then has nothing to give.
// The count stays at 0 and the button goes.
TEST_F(Meter, AHeadStartPressedWithNoneLeftIsRefusedAndTheButtonGoes) {
  save().SetInt("fly", 1);
  ToHeadStartOffer();
  Press("btnitemfly");
  Frames(2);
  ASSERT_EQ(data().GetFly(), 0);
  ASSERT_TRUE(Active("btnitemfly"));
  GameSeconds(1.1);
  Press("btnitemfly");
  Frames(2);
  EXPECT_EQ(data().GetFly(), 0);
  EXPECT_EQ(TextOf("CountItemFly"), "0");
  EXPECT_FALSE(Active("btnitemfly"));
}

}  // namespace
}  // namespace game::test
