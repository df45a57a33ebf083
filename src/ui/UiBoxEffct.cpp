/*
 * Drives both halves of the effect from one component: on the emitter Update() makes the sparks,
 * while on a spark Start() picks the speed once and Update() adds it to the position each frame.
 */
#include "ui/UiBoxEffct.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr double kSparkLife = 1.5;
}

// A roll of 7 stays 7, while 1, 0 and -1 all become +10.
float UiBoxEffct::SparkSpeed(int roll) { return (roll >= -1 && roll <= 1) ? 10.f : static_cast<float>(roll); }

void UiBoxEffct::Start() {
  if (!gameObject().CompareTag("bum")) return;
  speedx = SparkSpeed(rr::Random::Range(-15, 15));
  speedy = SparkSpeed(rr::Random::Range(-15, 15));
  rr::Destroy(&gameObject(), kSparkLife);
}

void UiBoxEffct::Update() {
  if (gameObject().name() == "imgshow") {
    timer += rr::Time::deltaTime();
    if (timer >= delay && intance) {
      rr::Instantiate(intance, &gameObject());
      // Time past the delay is dropped, so a frame makes one spark at most.
      timer = 0;
    }
  }
  // A fixed step per frame, as the sparks always flew, in the plane of the box panel.
  if (gameObject().CompareTag("bum"))
    if (auto* rect = GetComponent<rr::ui::RectTransform>())
      rect->setAnchoredPosition(rect->anchoredPosition() + rr::Vec2(speedx, speedy));
}

}  // namespace game
