#include "content/Hud.h"

#include <string>

#include "content/InterfaceKit.h"
#include "platform/engine/Animator.h"
#include "platform/settings/Settings.h"

namespace content {

using rr::GameObject;
using rr::Vec2;
using namespace content::ui;
namespace c = content::ui::colour;
using HAlign = rr::ui::Text::HAlign;

namespace {

// A meter of one power-up: its panel holds the icon strip and the bar.
void Meter(GameObject& hud, game::UImanager& ui, const char* panelName, const char* sliderName, const char* caption,
           uint32_t rgb, float y, rr::Ref<rr::ui::Slider>& slider, rr::Ref<rr::GameObject>* panelField) {
  // The panel hangs from the middle of the left edge, so `y` counts up from mid-screen. The
  // callers step it by 120 and a panel is 96 tall, which leaves 24 between neighbours.
  GameObject& panel = Box(panelName, hud, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(30, y), Vec2(360, 96));
  Card(panel, Rgb(c::kNight, 0.7f), 30).setRaycastTarget(false);
  // Left alignment puts the label's pivot on its left edge, so the 24 is the margin before the
  // first letter.
  Label(std::string(panelName) + "_name", panel, Vec2(0, 1), Vec2(24, -26), Vec2(320, 44), caption, 34, rgb, true,
        HAlign::Left);
  // The bar runs from 0 to 100, so whatever drives it must write a percentage, not a 0 to 1
  // fraction.
  rr::ui::Slider& bar = Bar(sliderName, panel, Vec2(0.5f, 0), Vec2(0, 28), Vec2(320, 30), 0, 100, rgb);
  slider = &bar;
  if (panelField) *panelField = &panel;
  (void)ui;
}

// Above the frame-rate readout: the game's speed in hundredths (0 to twice the normal pace), for
// whoever tunes the pace by hand; only the speed_slider setting puts it there, players never see
// it. It sits with the in-run buttons, which the pause panel hides (a drag must not start a stopped
// game), and shows with the pause button.
void SpeedSlider(GameObject& buttons, game::UImanager& ui) {
  rr::ui::Slider& speed = Bar("timer", buttons, Vec2(0, 0), Vec2(24 + 160, 24 + 56 + 24 + 28), Vec2(320, 56), 0, 200,
                              c::kSky);
  speed.setWholeNumbers(true);
  speed.setValue(100);
  speed.setInteractable(true);
  speed.AddListener([&ui](float) { ui.Ontherchangetimer(); });
  Label("timer_caption", speed.gameObject(), Vec2(0.5f), Vec2(0), Vec2(300, 50), "SPEED", 32, c::kWhite, false);
  ui.timer = &speed;
}

}  // namespace

void BuildHud(GameObject& canvas, game::UImanager& ui) {
  GameObject& hud = Panel("panelcoin", canvas, Rgb(0, 0));
  ui.panelcoin = &hud;

  // The score and the coins, top right, where the thumb never covers them.
  // Room for seven digits: the score runs with leading zeros.
  GameObject& scoreCard = Box("scorecard", hud, Vec2(1, 1), Vec2(1, 1), Vec2(-30, -40), Vec2(530, 150));
  Card(scoreCard, Rgb(c::kNight, 0.72f), 40).setRaycastTarget(false);
  ui.cointxt = &Label("cointxt", scoreCard, Vec2(1, 0.5f), Vec2(-30, 0), Vec2(485, 130), "0", 96, c::kWhite, true,
                      HAlign::Right);

  GameObject& coinCard = Box("coincard", hud, Vec2(1, 1), Vec2(1, 1), Vec2(-30, -205), Vec2(400, 110));
  Card(coinCard, Rgb(c::kNight, 0.72f), 36).setRaycastTarget(false);
  CoinIcon("hudcoinicon", coinCard, Vec2(0, 0.5f), Vec2(54, 0), 64);
  // Seven digits, clear of the coin.
  ui.coinmain = &Label("coinmain", coinCard, Vec2(1, 0.5f), Vec2(-22, 0), Vec2(282, 100), "0", 72, c::kSun, true,
                       HAlign::Right);

  // How far the best still is.
  GameObject& gapCard = Box("gapcard", hud, Vec2(1, 1), Vec2(1, 1), Vec2(-30, -330), Vec2(380, 110));
  Card(gapCard, Rgb(c::kSea, 0.72f), 36).setRaycastTarget(false);
  Label("gaplabel", gapCard, Vec2(0, 0.5f), Vec2(24, 0), Vec2(120, 80), "BEST\nIN", 30, c::kSky, true, HAlign::Left)
      .setWrap(true);
  ui.gettex = &Label("gettex", gapCard, Vec2(1, 0.5f), Vec2(-28, 0), Vec2(220, 100), "000", 64, c::kWhite, true,
                     HAlign::Right);

  GameObject& fps = Box("fpscard", hud, Vec2(0, 0), Vec2(0, 0), Vec2(24, 24), Vec2(200, 56));
  Card(fps, Rgb(c::kInk, 0.45f), 28).setRaycastTarget(false);
  ui.SHOW = &Label("SHOW", fps, Vec2(0.5f), Vec2(0), Vec2(190, 50), "FPS : 60", 32, c::kWhite, false);

  // The in-run buttons (the pause panel hides them while the game stands still).
  GameObject& buttons = Fill("panelshowitem", hud);
  buttons.AddComponent<rr::Animator>().SetBool("clic", false);
  ui.panelshowitem = &buttons;
  rr::ui::Button& pause = Press("BtnPause", buttons, Vec2(0, 1), Vec2(110, -110), Vec2(150, 150), "II", 72, c::kSea);
  ui.BtnPause = &pause.gameObject();
  if (rr::Settings::Current().speedSliderShown()) SpeedSlider(buttons, ui);

  rr::ui::Button& fly = Press("btnitemfly", buttons, Vec2(0.5f, 0), Vec2(0, 360), Vec2(520, 150), "HEAD START", 56,
                              0xF77F00);
  ui.btnitemfly = &fly;
  GameObject& badge = Box("CountItemFly_badge", fly.gameObject(), Vec2(1, 1), Vec2(0.5f), Vec2(-10, -10), Vec2(86));
  Card(badge, Rgb(c::kBerry), 43).setRaycastTarget(false);
  ui.CountItemFly = &Label("CountItemFly", badge, Vec2(0.5f), Vec2(0), Vec2(80, 60), "0", 46, c::kWhite);
  fly.gameObject().SetActive(false);

  // The power-up meters, down the left side.
  Meter(hud, ui, "panelslidervan", "timeriteam", "HOVERBOARD", 0xF72585, 240, ui.timeriteam, &ui.panelslidervan);
  Meter(hud, ui, "panelsliderhut", "timeriteamhut", "MAGNET", c::kBerry, 120, ui.timeriteamhut, &ui.panelsliderhut);
  Meter(hud, ui, "panelsliderx2", "timeriteamx2", "2X COINS", c::kSun, 0, ui.timeriteamx2, &ui.panelsliderx2);
  Meter(hud, ui, "panelslidergiay", "timeriteamgiay", "SNEAKERS", c::kLeaf, -120, ui.timeriteamgiay, &ui.panelslidergiay);
  Meter(hud, ui, "panelsliderbay", "timeriteambay", "JETPACK", c::kSky, -240, ui.timeriteambay, &ui.panelsliderbay);
  for (const char* name : {"panelslidervan", "panelsliderhut", "panelsliderx2", "panelslidergiay", "panelsliderbay"})
    if (GameObject* p = hud.FindChild(name)) p->SetActive(false);

  // The first run's reminder of the moves: under the HUD's figures and above the runner, whom the
  // player must keep in sight while reading it.
  GameObject& howTo = Box("UIHowToPlay", hud, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -480), Vec2(900, 150));
  Card(howTo, Rgb(c::kNight, 0.65f), 50).setRaycastTarget(false);
  Label("UIHowToPlay_text", howTo, Vec2(0.5f), Vec2(0), Vec2(860, 130), "Swipe to change lanes,\njump and roll", 50,
        c::kWhite)
      .setWrap(true);
  howTo.SetActive(false);
  ui.UIHowToPlay = &howTo;
}

}  // namespace content
