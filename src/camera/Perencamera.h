#pragma once
// The camera rig: the camera's parent. It trails the runner and eases toward its lane and height;
// it owns the start of a run (the runner on the start line, the chase, the slow start and the speed
// ramp) and the flight easing and flight effect.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class Perencamera : public rr::Component {
 public:
  ~Perencamera() override;

  static Perencamera* managerscen;   // the scene's rig
  static float heightDamping;        // vertical easing rate (the jetpacks change it)
  static float heightDamping2;       // forward easing rate while the rig closes in
  static bool isfolowwenstartnew;    // the rig follows the runner only while set

  // Content.
  rr::Ref<rr::GameObject> target;    // the runner
  float height = 3;                  // above the target; other parts of the game set it too
  float height1 = 0;                 // sideways from the target's x
  rr::Ref<rr::GameObject> EffctsFly; // the flight effect

  float distance = 10;        // behind the target once the rig has closed in
  float height2 = -5;         // forward offset from the target's z while the rig closes in
  float heightDamping1 = 2;   // sideways easing rate
  rr::Animator* amin = nullptr;  // the rig's animator: the intro ("play", "again")
  bool isfolowsoll = true;    // z eased toward the target (true) or held at a fixed distance
  bool alow = true;           // a run start may begin

  void Awake() override;
  void LateUpdate() override;

  // The start of a run: at the end of the intro on a first start, directly on a restart.
  void playallgame();
  void GetItemFly();
  void DeleteIItemFly();
  void ShowEffcts(bool value);
  rr::Routine delayfolowcameradie();
  // For the intro animation to invoke.
  void locktheagain();
  void HidemapItro();
  void OpenUIAnimation();

  // The start ramp.
  rr::Routine folowTaget();

  // Above the roofs the rig comes lower over the runner; on a roof it keeps its run height.
  static constexpr float kHighAbove = 5.0f, kRoofHeight = 4.0f;
  // A restart from here on begins where the last run ended, and the ramp pulls the view back.
  static constexpr float kRestartZ = 10.0f;

 private:
  rr::Routine slowStart();
  rr::Routine startCheck();
  rr::Routine easeAfterFlight();
};

}  // namespace game
