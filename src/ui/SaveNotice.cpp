/*
 * Mirrors the store's saving state in a strip: Start draws it once, then Update polls the state
 * and redraws through show when it differs from shown_.
 */
#include "ui/SaveNotice.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"

namespace game {

const char* SaveNotice::Message(rr::KeyValueStore::Saving saving) {
  using Saving = rr::KeyValueStore::Saving;
  switch (saving) {
    case Saving::Failing: return "Saving failed: the disk is full. Free some space or progress will be lost";
    case Saving::ReadOnly: return "This save can only be read: progress is not kept";
    case Saving::NotKept: return "Your save could not be opened: progress is not kept";
    case Saving::InUse: return "Rail Rush is already running: this copy shows your save but keeps nothing";
    case Saving::Saved: break;
  }
  return "";
}

// Drawn whatever the state: shown_ begins as Saved, so Update alone would not hide a strip that
// starts out visible.
void SaveNotice::Start() { show(rr::KeyValueStore::Current().saving()); }

void SaveNotice::Update() {
  // One call a frame; the strip changes only when the state does.
  const rr::KeyValueStore::Saving now = rr::KeyValueStore::Current().saving();
  if (now != shown_) show(now);
}

void SaveNotice::show(rr::KeyValueStore::Saving saving) {
  shown_ = saving;
  if (message) message->setText(Message(saving));
  const bool visible = saving != rr::KeyValueStore::Saving::Saved;
  // The image and text are switched off rather than the whole object, so Update keeps running and
  // can bring the strip back.
  if (auto* back = GetComponent<rr::ui::Image>()) back->setEnabled(visible);
  if (message) message->setEnabled(visible);
  if (band) band->setReserved(visible ? kHeight : 0, 0);
}

}  // namespace game
