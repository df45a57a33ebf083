/*
 * Stores what the game sets and drives the rig with it: Play notifies the rig at once, while
 * Update advances the clock first and then asks for a pose.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/Time.h"

namespace rr {

void Animator::SetBool(std::string_view name, bool value) {
  // The linear search keeps names unique: a known name is overwritten in place, a new one is
  // appended.
  for (auto& [n, v] : params_)
    if (n == name) {
      v = value;
      return;
    }
  params_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [n, v] : params_)
    if (n == name) return v;
  return false;
}

bool Animator::HasParameter(std::string_view name) const {
  for (const auto& p : params_)
    if (p.first == name) return true;
  return false;
}

void Animator::Play(std::string_view state) {
  state_.assign(state);
  stateTime_ = 0;
  // Called after the name and time are set, so OnPlay already sees the new state at time 0.
  if (rig_) rig_->OnPlay(*this, state_);
}

void Animator::SetIKPositionWeight(IkGoal goal, float weight) { ik_[index(goal)].positionWeight = Clamp(weight, 0, 1); }
void Animator::SetIKPosition(IkGoal goal, const Vec3& worldPosition) { ik_[index(goal)].position = worldPosition; }
void Animator::SetIKRotationWeight(IkGoal goal, float weight) { ik_[index(goal)].rotationWeight = Clamp(weight, 0, 1); }
void Animator::SetIKRotation(IkGoal goal, const Quat& worldRotation) { ik_[index(goal)].rotation = worldRotation; }

void Animator::Update() {
  // Speed scales the state clock and the rig's step alike: a 0.02 s frame at speed 2 advances both
  // by 0.04.
  const float dt = (mode_ == UpdateMode::Scaled ? Time::deltaTime() : Time::unscaledDeltaTime()) * speed_;
  stateTime_ += dt;
  if (rig_) rig_->Pose(*this, dt);
}

}  // namespace rr
