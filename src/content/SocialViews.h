#pragma once
// Small content components of the social and free-coins screens: the notices and the banner that an
// animator drives, the leaderboard list that stacks its rows, and the menu's button group that shows
// with the main menu.
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/RectTransform.h"

namespace content {

// Shows `card` while the animator is enabled: it drops in from the top, and rises away once the
// animator's "open" is set.
class SocialNoticeView : public rr::Component {
 public:
  rr::Ref<rr::Animator> animator;
  rr::Ref<rr::GameObject> card;
  float restY = 0;     // the card's anchored y when shown
  float hiddenY = 0;   // above the screen

  void Update() override;

 private:
  float shown_ = 0;  // 0 hidden … 1 in place
};

// Stacks the list's shown children from the top, one row height apart, and sizes the list so that
// its scroll view can reach the last one.
class SocialListLayout : public rr::Component {
 public:
  float rowHeight = 150;
  float gap = 12;
  float minHeight = 0;

  void LateUpdate() override;
};

// Shows `group` while the main menu is: found by name, or, before a menu exists, while no run is on.
class SocialMenuGroup : public rr::Component {
 public:
  rr::Ref<rr::GameObject> group;
  std::string menuName = "panelmain";

  void Update() override;

 private:
  rr::Ref<rr::GameObject> menu_;
  int lookAgainIn_ = 0;
};

}  // namespace content
