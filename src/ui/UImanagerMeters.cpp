// The meters of the timed power-ups picked up on the track: sneakers, magnet and double coins
// last 10 s plus 3 s for each upgrade level (steps of 0.1 s), the long jetpack likewise and then
// 3 s more. A pickup while the power-up is on starts its meter afresh.
#include <string>

#include "camera/Perencamera.h"
#include "data/managerdata.h"
#include "platform/engine/Log.h"
#include "runner/Playermuving.h"
#include "runner/Powerup.h"
#include "track/Manageritem.h"
#include "ui/UImanager.h"

namespace game {

// Runs one coroutine per timed power-up, which fills that power-up's slider step by step and hides
// it at the end. Sneakers, magnet and double coins keep their on/off state in Manageritem flags: a
// meter raises its flag at the start and stops early when it finds the flag cleared. A second
// pickup uses that same signal to end the running meter before it starts a new one. The flight
// meter raises no flag and just watches one. The count in valuex2 belongs to the magnet's meter.
int UImanager::valuex2 = 0;

namespace {

constexpr double kStep = 0.1;

void showMeter(const rr::Ref<rr::ui::Slider>& slider, const rr::Ref<rr::GameObject>& panel, bool visible) {
  if (rr::ui::Slider* s = slider.get()) s->gameObject().SetActive(visible);
  if (rr::GameObject* p = panel.get()) p->SetActive(visible);
}

void startMeter(const rr::Ref<rr::ui::Slider>& slider, int length) {
  if (rr::ui::Slider* s = slider.get()) {
    s->setMaxValue(static_cast<float>(length));
    s->setValue(0);
  }
}

void setMeter(const rr::Ref<rr::ui::Slider>& slider, int value) {
  if (rr::ui::Slider* s = slider.get()) s->setValue(static_cast<float>(value));
}

int level(const PowerupKind& kind) {
  const managerdata* data = managerdata::manager;
  return data ? data->GetUpgradeLevel(kind.id) : 0;
}

void stopOnRunner(const char* name) {
  if (Playermuving* runner = Playermuving::player) runner->stopanimationitem(name, name);
}

}  // namespace

int UImanager::Getvalueslider(int value) { return PowerupOf(Powerup::Sneakers).steps(value); }

rr::Routine UImanager::delayslideritemgiay(int) { return runMeter(PowerupOf(Powerup::Sneakers)); }
rr::Routine UImanager::delayslideritemhut(int) { return runMeter(PowerupOf(Powerup::Magnet)); }
rr::Routine UImanager::delayslideritemx2(int) { return runMeter(PowerupOf(Powerup::DoubleCoins)); }

rr::Routine UImanager::runMeter(const PowerupKind& kind) {
  bool& on = *kind.flag;
  if (on) {
    // The running meter sees the flag cleared and ends; this one starts it again.
    on = false;
    co_await rr::Wait(0.2);
    if (Playermuving* runner = Playermuving::player; runner && kind.rewear) (runner->*kind.rewear)();
    StartRoutine(runMeter(kind));
    co_return;
  }
  on = true;
  const int length = kind.steps(level(kind));
  // The magnet's shown value is the run manager's own field; the others count for themselves.
  int counted = 0;
  int& shown = kind.id == Powerup::Magnet ? valuex2 : counted;
  shown = 0;
  if (kind.id == Powerup::Magnet) rr::Log::Info(std::to_string(length));
  const rr::Ref<rr::ui::Slider>& slider = this->*kind.meter;
  const rr::Ref<rr::GameObject>& panel = this->*kind.meterPanel;
  showMeter(slider, panel, true);
  startMeter(slider, length);
  while (shown < length) {
    setMeter(slider, ++shown);
    if (kind.testsBeforeWait && !on) break;
    co_await rr::Wait(kStep);
    if (!kind.testsBeforeWait && !on) break;
  }
  showMeter(slider, panel, false);
  stopOnRunner(kind.flagName);
}

rr::Routine UImanager::delayslideritembay(int) {
  if (Perencamera* rig = Perencamera::managerscen) rig->GetItemFly();
  const int length = PowerupOf(Powerup::LongJetpack).steps(level(PowerupOf(Powerup::LongJetpack)));
  showMeter(timeriteambay, panelsliderbay, true);
  startMeter(timeriteambay, length);
  // The board's meter makes way for the flight's.
  showMeter(timeriteam, panelslidervan, false);
  int shown = 0;
  for (int i = 0; i < length;) {
    setMeter(timeriteambay, ++shown);
    co_await rr::Wait(kStep);
    if (!Manageritem::baylongcoin) {
      // The flight came down early (its trail's last coin).
      showMeter(timeriteambay, panelsliderbay, false);
      co_return;
    }
    ++i;
  }
  co_await rr::Wait(3);
  if (Playermuving* runner = Playermuving::player) runner->StartRoutine(runner->exitdelaydestroiitemlong());
  showMeter(timeriteambay, panelsliderbay, false);
}

}  // namespace game
