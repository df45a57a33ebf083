/*
 * Runs the title's letters through a staggered rise and then a staggered slide to the left, with
 * one small routine per letter so that neighbours overlap in time. Start has to collect the
 * letters before startopen runs, because the routines walk that list. Steps are given in screen
 * pixels and converted through the canvas scale, so the speed on screen does not depend on that
 * scale.
 */
#include "ui/openitrotxt.h"

#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

void openitrotxt::Start() {
  amin = GetComponent<rr::Animator>();
  text.clear();
  if (rr::GameObject* parent = load.get())
    for (rr::Transform* child : parent->transform().children()) text.emplace_back(&child->gameObject());
}

void openitrotxt::startopen() { StartRoutine(openAll()); }

void openitrotxt::off() { gameObject().SetActive(false); }

rr::Routine openitrotxt::openAll() {
  for (const auto& piece : text) {
    StartRoutine(rise(piece));
    co_await rr::Wait(0.05);
  }
}

rr::Routine openitrotxt::rise(rr::Ref<rr::GameObject> piece) {
  ++x;
  // The integer division comes first: a height of 965 gives 96, so the letters stop at 384 pixels.
  const float top = static_cast<float>(4 * (rr::Input::screenHeight() / 10));
  for (int step = 0; step < 100; ++step) {
    rr::GameObject* p = piece.get();
    // A letter destroyed on its way up ends its own climb here.
    if (!p || pixelsOf(*p).y >= top) break;
    moveBy(*p, {0, 15});
    co_await rr::Wait(0.001);
  }
  // The last letter to start is the one that lets the title go.
  if (x != static_cast<int>(text.size())) co_return;
  co_await rr::Wait(1.5);
  co_await slideAllBack();
}

rr::Routine openitrotxt::slideAllBack() {
  for (const auto& piece : text) {
    StartRoutine(slideBack(piece));
    co_await rr::Wait(0.05);
  }
  // This comes 0.05 s after the last slide starts, while that letter is still moving.
  if (amin) amin->SetBool("exir", true);
}

rr::Routine openitrotxt::slideBack(rr::Ref<rr::GameObject> piece) {
  for (int step = 0; step < 100; ++step) {
    if (rr::GameObject* p = piece.get()) moveBy(*p, {-10, 0});
    co_await rr::Wait(0.01);
  }
}

float openitrotxt::scale() const {
  for (const rr::Transform* t = &transform(); t; t = t->parent())
    if (auto* canvas = t->gameObject().GetComponent<rr::ui::Canvas>()) {
      const float s = canvas->ScaleFor(rr::Input::screenWidth(), rr::Input::screenHeight());
      // moveBy divides by this value, so a scale of zero must not get through.
      return s > 0 ? s : 1.f;
    }
  return 1.f;
}

rr::Vec2 openitrotxt::pixelsOf(rr::GameObject& piece) const {
  return rr::ui::RectTransform::Of(piece).anchoredPosition() * scale();
}

void openitrotxt::moveBy(rr::GameObject& piece, rr::Vec2 pixels) const {
  auto& rt = rr::ui::RectTransform::Of(piece);
  // At scale 2, a step of 15 pixels adds 7.5 canvas units.
  rt.setAnchoredPosition(rt.anchoredPosition() + pixels / scale());
}

}  // namespace game
