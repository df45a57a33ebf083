#pragma once
// What the social and free-coins panels do before any network action: request a page that is always
// there (the connectivity-test address of the settings) and call a failure "offline"; and the
// offline notice that then plays on a panel's animator.
#include "platform/engine/Animator.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace game {

class Connectivity {
 public:
  // Past the web client's own limits (15 s): no reply by then counts as offline.
  static constexpr double kGiveUpSeconds = 20;

  // Sets `online` once the test page answered. With `needsSocialNetwork`, a game with no social
  // network set up counts as offline without asking.
  static rr::Routine Test(bool& online, bool needsSocialNetwork);

  // Plays "open", waits 0.5 s, enables the animator, waits 1.5 s, sets "open", waits 1.5 s, clears
  // it and disables the animator.
  static rr::Routine OfflineNotice(rr::Ref<rr::Animator> notice);
};

}  // namespace game
