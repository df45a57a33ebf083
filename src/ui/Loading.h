#pragma once
// The loading scene's bar: three steps while the first advert settles (5 s each at the fixed pace,
// a short glimpse otherwise), then the game scene loads in the background and the bar's second half
// follows its progress.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

class Loading : public rr::Component {
 public:
  static constexpr int kGameScene = 1;
  static constexpr int kSteps = 3;
  static constexpr double kFixedStep = 5;
  // The three steps together, when the bar follows the work.
  static constexpr double kMinimum = 0.3;

  rr::Ref<rr::ui::Image> slider;  // its fill amount is the bar
  rr::Ref<rr::ui::Text> progressText;

  void Start() override;
  void LoadLevel(int sceneIndex);
  rr::Routine delay();
  rr::Routine LoadAsynchronouly(int sceneIndex);

 private:
  void show(float fill);
};

}  // namespace game
