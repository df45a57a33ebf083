/*
 * Builds the pause panel and the countdown overlay under the scene's canvas and wires both to one
 * new inthepanelpause component. Taps reach that component through a checked reference, while the
 * settings and home buttons also call the manager directly. Switching the overlay on wakes a clock
 * that steps the countdown's figures, unless the animator's "delay" flag says the other resume is
 * counting. The manager's own panels, button and texts are read during the build, so they have to
 * be filled in beforehand.
 */
#include "content/PausePanel.h"

#include "audio/Soundmanager.h"
#include "content/CrossPromoContent.h"
#include "content/InterfaceKit.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "ui/Delaystart.h"
#include "ui/UImanager.h"
#include "ui/autoscale.h"
#include "ui/inthepanelpause.h"

namespace content {

namespace {

using rr::GameObject;
using rr::Vec2;
using namespace ui;
namespace c = ui::colour;

// The countdown's clock: while the game stands still it counts on real time, one figure a second
// (3, 2, 1), and the last step hands the game its time back. The in-place resume counts by itself
// ("delay" set), and then this clock keeps still.
class PauseCountdownClock : public rr::Component {
 public:
  rr::Ref<game::Delaystart> countdown;
  rr::Ref<rr::Animator> delay;
  void OnEnable() override {
    if (rr::Animator* a = delay.get(); a && a->GetBool("delay")) return;
    StartRoutine(count());
  }

 private:
  rr::Routine count() {
    // The countdown wakes first (it resets the count), then the steps follow.
    co_await rr::NextFrame();
    // The countdown is looked up afresh after each wait, because it may have gone in the meantime.
    // The four steps fall at about 0, 1, 2 and 3 seconds after the first frame.
    if (game::Delaystart* d = countdown.get()) d->showdelaytext();
    co_await rr::WaitRealtime(1);
    if (game::Delaystart* d = countdown.get()) d->showdelaytext();
    co_await rr::WaitRealtime(1);
    if (game::Delaystart* d = countdown.get()) d->Getvalue();
    co_await rr::WaitRealtime(1);
    if (game::Delaystart* d = countdown.get()) d->showdelaytext();
  }
};

}  // namespace

void BuildPausePanel() {
  GameObject* holder = GameObject::Find("UImanager");
  GameObject* canvas = GameObject::Find("Canvas");
  game::UImanager* ui = holder ? holder->GetComponent<game::UImanager>() : nullptr;
  // Without the manager or the canvas nothing is built at all, so no half-wired panel is left
  // behind.
  if (!ui || !canvas) return;

  GameObject& panel = Panel("panelpause", *canvas, Rgb(c::kInk, 0.72f));
  Label("pause_title", panel, Vec2(0.5f, 1), Vec2(0, -420), Vec2(900, 180), "PAUSED", 150, c::kSun);
  rr::ui::Button& resume = Press("btnresume", panel, Vec2(0.5f), Vec2(0, 180), Vec2(700, 200), "RESUME", 90, c::kLeaf);
  rr::ui::Button& here = Press("btnresumehere", panel, Vec2(0.5f), Vec2(0, -60), Vec2(700, 170), "QUICK RESUME", 66,
                               c::kSea);
  rr::ui::Button& settings = Press("btnpausesetting", panel, Vec2(0.5f), Vec2(0, -270), Vec2(700, 170), "SETTINGS", 66,
                                   c::kSea);
  rr::ui::Button& home = Press("btnpausehome", panel, Vec2(0.5f), Vec2(0, -480), Vec2(700, 170), "HOME", 66, c::kBerry);
  PlaceCrossPromoBanner(panel);

  GameObject& wait = Panel("showtextwhait", *canvas, Rgb(0, 0));
  auto& delay = wait.AddComponent<rr::Animator>();
  delay.SetBool("delay", false);
  GameObject& ring = Box("showtextwhait_ring", wait, Vec2(0.5f), Vec2(0.5f), Vec2(0, 120), Vec2(420));
  // The radius is half the box's 420, which rounds the card into a full circle.
  Card(ring, Rgb(c::kNight, 0.8f), 210).setRaycastTarget(false);
  rr::ui::Text& figure = Label("delaysecon", ring, Vec2(0.5f), Vec2(0, 10), Vec2(400), "3", 300, c::kSun);
  auto& countdown = wait.AddComponent<game::Delaystart>();
  countdown.delaysecon = &figure;
  auto& clock = wait.AddComponent<PauseCountdownClock>();
  clock.countdown = &countdown;
  clock.delay = &delay;

  // It sits on an object of its own under the canvas, so it stays active while the panel and the
  // overlay are hidden.
  auto& pause = GameObject::Create("inthepanelpause", canvas).AddComponent<game::inthepanelpause>();
  pause.panelpause = &panel;
  pause.panelshowitem = ui->panelshowitem;
  pause.panelseting = ui->showsetting;
  pause.showtextwhait = &wait;
  pause.amindelay = &delay;
  pause.delaysecon = &figure;

  rr::Ref<game::inthepanelpause> p(&pause);
  // The pause button was made elsewhere, so both it and its Button component are checked; without
  // them the panel is still built, but no tap wired here opens it.
  if (GameObject* button = ui->BtnPause.get())
    if (auto* b = button->GetComponent<rr::ui::Button>()) b->AddListener([p] {
        if (game::inthepanelpause* panel = p.get()) panel->pause();
      });
  resume.AddListener([p] {
    if (game::inthepanelpause* panel = p.get()) panel->Resume();
  });
  // The quick way back holds the runner in place for its own short 3-2-1.
  here.AddListener([p] {
    game::inthepanelpause* panel = p.get();
    if (!panel) return;
    // This path does not go through Resume(), so it hides the panel and continues the sound itself
    // before the hold begins.
    if (GameObject* shown = panel->panelpause.get()) shown->SetActive(false);
    if (game::Soundmanager* sound = game::Soundmanager::soundmanager) sound->Continued();
    panel->StartRoutine(panel->delayforBack());
  });
  // The manager is captured as a plain pointer, here and for HOME, so it has to live as long as
  // these buttons.
  settings.AddListener([p, ui] {
    if (game::inthepanelpause* panel = p.get()) panel->OnenMenuSetting();
    ui->LoadDataSound();
  });
  home.AddListener([ui] { ui->gotohome(); });

  auto& zeros = GameObject::Create("autoscale", canvas).AddComponent<game::autoscale>();
  zeros.distance = ui->cointxt;
  zeros.valuecointxt = ui->coinmain;

  // Hidden last, once every reference between the two objects is set.
  panel.SetActive(false);
  wait.SetActive(false);
}

}  // namespace content
