#pragma once
// The score panel's HOW DID I DIE? button shows where its ask stands: tapped, it says at once that
// the replay is being made ready and takes no further tap until the replay has been shown or has
// failed (a long run takes seconds to play up to its last ones); a replay that could not be shown
// is said on the button, which can then be tapped to try again.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "replay/WatchAgain.h"

namespace game {

class WatchAgainButton : public rr::Component {
 public:
  static constexpr const char* kAsk = "HOW DID I DIE?";
  static constexpr const char* kPreparing = "LOADING...";
  static constexpr const char* kFailed = "REPLAY FAILED";

  rr::Ref<rr::ui::Text> caption;  // content: the button's own words

  static const char* Caption(WatchAgain::Status status);

  void Start() override;
  // After the taps of the frame: the frame that took the tap already draws the answer.
  void LateUpdate() override;

 private:
  void show(WatchAgain::Status status);
  WatchAgain::Status shown_ = WatchAgain::Status::Ready;
};

}  // namespace game
