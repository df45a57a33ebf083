/*
 * Watches the runner's z and starts one coroutine per swipe hint, each of which hands slide() a
 * start point, an angle, a step and a fade. The hints all move the same object, and the flags that
 * let a hint start once also let the first two be cut short by the next. The component switches
 * its object off when no run is live or when the last hint ends.
 */
#include "ui/howtoplay.h"

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "runner/Playermuving.h"
#include "track/Makesupway.h"

namespace game {

void howtoplay::Start() {
  howtostyle = rr::GameObject::Find("stylemuving");
  howtostylerotay = howtostyle ? howtostyle->FindChild("img") : nullptr;
  // The climb starts at this object itself and stops at the nearest canvas.
  for (rr::Transform* t = &transform(); t && !canvas_; t = t->parent())
    canvas_ = t->gameObject().GetComponent<rr::ui::Canvas>();
}

void howtoplay::Update() {
  if (!Playermuving::isplay) {
    gameObject().SetActive(false);
    return;
  }
  if (!Makesupway::isnewgame || !Playermuving::player) return;
  const float z = Playermuving::player->transform().position().z;
  if (z > kRightAt && rightbol) StartRoutine(ringht());
  if (z > kLeftAt && Leftbol) StartRoutine(left());
  if (z > kUpAt && upbol) StartRoutine(up());
  if (z > kDownAt && downbol) StartRoutine(down());
}

rr::Vec2 howtoplay::screen() const {
  return {static_cast<float>(rr::Input::screenWidth()), static_cast<float>(rr::Input::screenHeight())};
}

rr::Routine howtoplay::ringht() {
  rightbol = false;
  const rr::Vec2 s = screen();
  // Leftbol turns false when the left hint starts, which ends this one so that the two do not pull
  // the shared image both ways. If it runs in full, 70 steps of 0.01 take alpha from 1 to 0.3.
  co_await slide({{0, s.y / 2}, 0, {20, 0}, 0.01f, 70, 0.004, &Leftbol});
}

rr::Routine howtoplay::left() {
  Leftbol = false;
  const rr::Vec2 s = screen();
  co_await slide({{s.x, s.y / 2}, 180, {-20, 0}, 0.01f, 70, 0.004, &upbol});
}

rr::Routine howtoplay::up() {
  upbol = false;
  const rr::Vec2 s = screen();
  co_await slide({{s.x / 2, 0}, 90, {0, 20}, 0.01f, 100, 0.004, nullptr});
}

rr::Routine howtoplay::down() {
  downbol = false;
  const rr::Vec2 s = screen();
  co_await slide({{s.x / 2, s.y}, -90, {0, -20}, 0.005f, 100, 0.0015, nullptr});
  // The last hint ends the tutorial's slow start.
  rr::Time::setTimeScale(0.8f);
  gameObject().SetActive(false);
}

// The hint is taken by value, so the coroutine keeps its own copy across the waits.
rr::Routine howtoplay::slide(Hint hint) {
  place(hint.start);
  if (rr::GameObject* img = howtostylerotay.get()) img->transform().setLocalEulerAngles({0, 0, hint.turn});
  float alpha = 1;
  setAlpha(alpha);
  co_await rr::Wait(0.001);
  for (int i = 0; i < hint.steps; ++i) {
    if (hint.goOn && !*hint.goOn) co_return;
    place(pixels_ + hint.step);
    alpha -= hint.fade;
    setAlpha(alpha);
    co_await rr::Wait(hint.wait);
  }
}

// The hint is anchored at the screen's bottom-left corner; its position is kept in pixels.
void howtoplay::place(rr::Vec2 pixels) {
  pixels_ = pixels;
  rr::GameObject* style = howtostyle.get();
  if (!style) return;
  const rr::Vec2 s = screen();
  const float scale = canvas_ ? canvas_->ScaleFor(static_cast<int>(s.x), static_cast<int>(s.y)) : 1.f;
  // Canvas units are pixels divided by the scale: at scale 2, pixel 400 is set as 200.
  rr::ui::RectTransform::Of(*style).setAnchoredPosition(pixels / (scale > 0 ? scale : 1.f));
}

void howtoplay::setAlpha(float alpha) {
  rr::GameObject* img = howtostylerotay.get();
  if (!img) return;
  if (auto* g = img->GetComponent<rr::ui::Graphic>()) g->setColor({1, 1, 1, alpha});
}

}  // namespace game
