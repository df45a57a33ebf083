/*
 * Poses the box and its lid from the animator's two flags, easing one lift value so that the lid
 * glides between shut and fully open.
 */
#include "content/MysteryBoxRig.h"

#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/ui/RectTransform.h"

namespace content {

namespace {
constexpr float kLidFlight = 260;  // how far it rises when the box opens
}  // namespace

void MysteryBoxRig::Pose(rr::Animator& animator, float dt) {
  clock_ += dt;
  const bool open = animator.GetBool("open");
  // At 4 a second the lid takes a quarter of a second either way, and a reversal midway carries on
  // from where it is.
  lift_ = rr::MoveTowards(lift_, open ? 1.f : 0.f, dt * 4);
  const float bob = animator.GetBool("box") && !open ? std::sin(clock_ * 6) * 12 : 0;
  if (rr::GameObject* b = body.get())
    if (auto* rect = b->GetComponent<rr::ui::RectTransform>()) {
      // The pop starts at 1.12 and dies away: 0.2 s into the state it is 1 + 0.12 / e, about 1.04.
      const float pop = open ? 1 + 0.12f * std::exp(-animator.stateTime() * 5) : 1;
      rect->setAnchoredPosition({0, bob});
      rect->setScale(rr::Vec2(pop));
    }
  if (rr::GameObject* l = lid.get())
    if (auto* rect = l->GetComponent<rr::ui::RectTransform>())
      rect->setAnchoredPosition({lift_ * 60, kLidRest + bob + lift_ * kLidFlight});
}

}  // namespace content
