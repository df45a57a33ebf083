#pragma once
// Leading zeros on the HUD numbers: the score reads as five digits and the coins as four while a
// run is live (and when it pauses, so the frozen HUD looks the same).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace game {

class autoscale : public rr::Component {
 public:
  static autoscale* atsc;

  rr::Ref<rr::ui::Text> distance;      // the score
  rr::Ref<rr::ui::Text> valuecointxt;  // the coins

  ~autoscale() override;
  void Start() override;
  void Update() override;
  void toscale();

  // The zeros put before a score text or a coin text of `length` characters.
  static std::string_view DistancePrefix(size_t length);
  static std::string_view CoinPrefix(size_t length);

 private:
  // The run manager rewrites a text only when its number changes, so a text that still reads what
  // was padded last is already padded: padding it again would add zeros every frame.
  void pad(rr::ui::Text* text, std::string_view (*prefix)(size_t), std::string& padded);

  std::string distancePadded_, coinPadded_;
};

}  // namespace game
