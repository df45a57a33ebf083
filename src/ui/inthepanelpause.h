#pragma once
// The pause panel of a run: pausing freezes game time and the sounds, resuming counts 3-2-1 before
// the run goes on. The panel can also open the settings over itself.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace game {

class inthepanelpause : public rr::Component {
 public:
  static inthepanelpause* pauses;
  static float datatime;  // the time scale when the run paused
  static bool ispause;    // the settings were opened from this panel

  // A run this slow has only just started (or is still paused): pausing it is refused.
  static constexpr float kSlowestPausable = 10;

  rr::Ref<rr::GameObject> panelpause;
  rr::Ref<rr::GameObject> panelshowitem;  // the run's buttons
  rr::Ref<rr::GameObject> panelseting;
  rr::Ref<rr::GameObject> showtextwhait;  // the countdown
  rr::Ref<rr::Animator> amindelay;        // bool "delay": the in-place resume counts by itself
  rr::Ref<rr::ui::Text> delaysecon;
  int delaysecons = 3;
  bool once = true;  // the next pause shows an advert

  ~inthepanelpause() override;
  void Start() override;

  void pause();
  void Resume();
  void AdsShw();
  rr::Routine delayforBack();
  void showdelaytext();
  void OnenMenuSetting();
  void closemenuseting();

 private:
  void showCount(int n);
};

}  // namespace game
