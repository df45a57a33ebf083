#pragma once
// The best run, racing beside the player: a see-through runner that goes where the best run went,
// second by second of run time, in the lane and at the height it had, with the gap on the HUD
// ("+12 m": the best run is 12 m ahead; whole kilometres from 10 km). Every run's trace is taken as
// it goes; when a run ends as the best, its trace becomes the ghost of the next ones. The player can
// switch the ghost off in the settings.
#include <limits>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"
#include "replay/GhostTrace.h"

namespace game {

class Ghost : public rr::Component {
 public:
  static Ghost* instance;
  static constexpr std::string_view kSettingKey = "ghost";  // 1 shown (the default), 0 off
  static constexpr std::string_view kTraceKey = "ghost.best";
  static constexpr std::string_view kScoreKey = "ghost.bestscore";

  // Content: the see-through figure, and the HUD card with the gap.
  rr::Ref<rr::GameObject> figure, card;
  rr::Ref<rr::ui::Text> gapText;

  static bool SettingOn();
  static void SetSetting(bool on);

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  // The world moved `by` units back: the last z seen goes with it, so the move is no step.
  void OnWorldShift(float by) { lastZ_ -= by; }

  // The flow says when a run starts (the first run and play again) and when it ends for good.
  void RunStarted();
  void RunEnded(int score);

  bool racing() const { return racing_; }
  // Metres the best run is ahead (behind, below 0) at this point of the run.
  float gap() const { return gap_; }
  const GhostTrace& best() const { return best_; }
  const GhostTrace& taken() const { return taken_; }

 private:
  void loadBest();
  void take(const rr::Vec3& at);
  void show(bool on);
  void showGap(float metres);

  GhostTrace best_, taken_;
  bool running_ = false;   // a run started and has not ended
  bool started_ = false;   // its first frame of play has been seen
  bool racing_ = false;
  bool settingOn_ = true;
  double runTime_ = 0;     // seconds of play in this run
  double nextSample_ = 0;
  float distance_ = 0;    // metres run forward in this run
  float lastZ_ = 0;
  float gap_ = 0;
  long shownGap_ = std::numeric_limits<long>::min();  // none shown yet
};

}  // namespace game
