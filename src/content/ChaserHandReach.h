#pragma once
// Hands that reach for a point: what the guard's and the runner's reach components ask of a figure,
// laid over the pose its rig has just made. Sits on a runner model, next to its animator and rig.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace content {

// Turns an arm (hanging along its -y axis) about its shoulder toward `goal`, by `weight` in [0, 1].
void ReachArm(rr::GameObject& arm, const rr::Vec3& goal, float weight);
// Both hands of a figure, by the animator's reach weights and goals.
void ReachHands(const rr::Animator& animator, rr::GameObject* armLeft, rr::GameObject* armRight);

class ChaserHandReach : public rr::Component {
 public:
  // After the rig's pose: the runner's reach pass, then the hands.
  void LateUpdate() override;
};

}  // namespace content
