#pragma once
// A strip over every screen that tells the player when their progress is not being kept: the disk
// is full, the save can only be read, or another copy of the game holds it. Hidden while saving works;
// while it shows, its canvas keeps a band at the top of the window, so that no screen lies under it.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "platform/store/KeyValueStore.h"

namespace game {

class SaveNotice : public rr::Component {
 public:
  static constexpr float kHeight = 120;  // canvas units: two lines of its words

  rr::Ref<rr::ui::Text> message;  // content: the strip's text; the strip is this object
  rr::Ref<rr::ui::Canvas> band;   // content: the strip's own canvas, which keeps the band

  static const char* Message(rr::KeyValueStore::Saving saving);

  void Start() override;
  void Update() override;

 private:
  void show(rr::KeyValueStore::Saving saving);
  rr::KeyValueStore::Saving shown_ = rr::KeyValueStore::Saving::Saved;
};

}  // namespace game
