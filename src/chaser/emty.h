#pragma once
// The guard who chases the runner: his hit counter, his chase and his grab.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class emty : public rr::Component {
 public:
  ~emty() override;

  static emty* emtyplayer;  // the scene's guard; others test it for presence
  static bool isactac;      // the approach check is armed
  static int die;           // 1: the guard is close and the next counted hit is a catch; 0: far
  static bool alowcallhere; // a hit may be counted

  // Content.
  rr::Ref<rr::GameObject> playertaget;  // the runner

  void Awake() override;

  // The guard jumps with the runner, and lands with it.
  void jump();
  void ExitJump();

  rr::Animator* amin = nullptr;  // the guard's animator: "play", "cut", "jump"
  rr::Ref<rr::GameObject> con;   // the dog
};

}  // namespace game
