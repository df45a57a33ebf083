#pragma once
// A strip over every screen that tells the player when their progress is not being kept: the disk
// is full, the save can only be read, or another copy of the game holds it. Hidden while saving works.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"
#include "platform/store/KeyValueStore.h"

namespace game {

class SaveNotice : public rr::Component {
 public:
  rr::Ref<rr::ui::Text> message;  // content: the strip's text; the strip is this object

  static const char* Message(rr::KeyValueStore::Saving saving);

  void Start() override;
  void Update() override;

 private:
  void show(rr::KeyValueStore::Saving saving);
  rr::KeyValueStore::Saving shown_ = rr::KeyValueStore::Saving::Saved;
};

}  // namespace game
