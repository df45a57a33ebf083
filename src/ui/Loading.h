#pragma once
// The loading scene's bar: three slow steps while the first advert settles, then the game scene
// loads in the background and the bar's second half follows its progress.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

class Loading : public rr::Component {
 public:
  static constexpr int kGameScene = 1;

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
