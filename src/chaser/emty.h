#pragma once
// The guard who chases the runner. A stumble brings him close behind for a few seconds; a second
// stumble while he is close lets him catch the runner, which ends the run. He never judges a
// collision himself: the runner's contacts tell him that a hit happened.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class emty : public rr::Component {
 public:
  ~emty() override;

  static emty* emtyplayer;   // the scene's guard; others test it for presence
  static bool isactac;       // the approach check is armed
  static int die;            // 1: the guard is close and the next counted hit is a catch; 0: far
  static bool alowcallhere;  // a hit may be counted

  // How close the guard comes in a chase, how far he falls back, and how close he holds on.
  static constexpr float kCloseDistance = 2.0f;
  static constexpr float kFarDistance = 10.0f;
  static constexpr float kGrabDistance = 0.5f;
  // Each approach step brings him this much closer; each drop-back step takes him this much back.
  static constexpr float kApproachStep = 0.2f;
  static constexpr float kDropBackStep = 0.1f;
  // At or left of this x the runner is in the left lane, and the guard comes up on its right.
  static constexpr float kLeftLaneEdge = -2.0f;
  // Close behind, the guard runs this far to the side of the runner (toward the middle of the
  // track), so that the camera behind him still sees the runner whole.
  static constexpr float kBeside = 1.1f;

  // Content.
  rr::Ref<rr::GameObject> playertaget;  // the runner

  void Awake() override;
  // The approach check: once the guard has caught up, he stops the run-up pose.
  void Update() override;

  void actac();
  // Counts a hit; the second counted hit is a catch.
  void startatact();
  // Closes the hit gate for 0.1 s, so that one crash making several contacts counts once.
  rr::Routine alowcalltheactact();
  // One chase: approach, stay close for 6.4 s, fall back.
  rr::Routine animationrunplay();
  // The approach alone, at the first start of a run.
  rr::Routine intheplay();
  // The guard grabs the runner where it stands.
  void OnanimationCash();
  void ResutTranformemty();
  // The guard gives up (the runner took off on a jetpack).
  void exittheactack();
  // After a revive: the guard is put back and armed again.
  void Agan();

  void jump();
  void ExitJump();
  void OnthePause();
  void OntheResume();
  void actacisfolowplayer();

  rr::Animator* amin = nullptr;  // the guard's animator: "play", "cut", "jump"
  rr::Ref<rr::GameObject> con;   // the dog

 private:
  rr::Routine approach();
  rr::Routine dropBack();
  void showDog(bool shown);
  void setBool(const char* name, bool value);
  void keepBeside();

  bool beside_ = false;  // close behind after a start or a hit, not holding the runner
};

}  // namespace game
