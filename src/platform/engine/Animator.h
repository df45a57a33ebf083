#pragma once
// The data side of an animator: named bool parameters, the state last played, root motion, and the
// inverse-kinematics goals of the hands and feet. What the parameters show is content: a rig
// (AnimatorRig) reads them every frame and poses the model.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace rr {

class Animator;

enum class IkGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Content implements this to pose a model from the animator's parameters.
class AnimatorRig {
 public:
  virtual ~AnimatorRig() = default;
  // Called every frame while the animator is enabled, with the frame time in the animator's clock.
  virtual void Pose(Animator& animator, float dt) = 0;
  // A state was played from the start.
  virtual void OnPlay(Animator&, std::string_view /*state*/) {}
};

class Animator : public Component {
 public:
  enum class UpdateMode { Scaled, Unscaled };

  void SetBool(std::string_view name, bool value);
  // An unknown parameter reads false, as a missing one would.
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;
  const std::vector<std::pair<std::string, bool>>& parameters() const { return params_; }

  // Plays a state from its start.
  void Play(std::string_view state);
  const std::string& currentState() const { return state_; }
  // Seconds since the current state was played, in the animator's clock.
  float stateTime() const { return stateTime_; }

  bool applyRootMotion() const { return rootMotion_; }
  void setApplyRootMotion(bool on) { rootMotion_ = on; }
  UpdateMode updateMode() const { return mode_; }
  void setUpdateMode(UpdateMode mode) { mode_ = mode; }
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }

  void SetIKPositionWeight(IkGoal goal, float weight);
  void SetIKPosition(IkGoal goal, const Vec3& worldPosition);
  void SetIKRotationWeight(IkGoal goal, float weight);
  void SetIKRotation(IkGoal goal, const Quat& worldRotation);
  float GetIKPositionWeight(IkGoal goal) const { return ik_[index(goal)].positionWeight; }
  Vec3 GetIKPosition(IkGoal goal) const { return ik_[index(goal)].position; }
  float GetIKRotationWeight(IkGoal goal) const { return ik_[index(goal)].rotationWeight; }
  Quat GetIKRotation(IkGoal goal) const { return ik_[index(goal)].rotation; }

  // Content sets the rig once, when it builds the model; the rig outlives the animator.
  void setRig(AnimatorRig* rig) { rig_ = rig; }
  AnimatorRig* rig() const { return rig_; }

  void Update() override;

 private:
  struct IkTarget {
    float positionWeight = 0;
    float rotationWeight = 0;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
  };
  static size_t index(IkGoal g) { return static_cast<size_t>(g); }

  std::vector<std::pair<std::string, bool>> params_;
  std::string state_;
  float stateTime_ = 0;
  bool rootMotion_ = false;
  UpdateMode mode_ = UpdateMode::Scaled;
  float speed_ = 1;
  std::array<IkTarget, 4> ik_{};
  AnimatorRig* rig_ = nullptr;
};

}  // namespace rr
