/*
 * Mirrors the state of WatchAgain's ask on a button by reading it every frame: the state picks the
 * caption, and Preparing alone blocks taps.
 */
#include "replay/WatchAgainButton.h"

#include "platform/engine/GameObject.h"

namespace game {

const char* WatchAgainButton::Caption(WatchAgain::Status status) {
  switch (status) {
    case WatchAgain::Status::Preparing: return kPreparing;
    case WatchAgain::Status::Failed: return kFailed;
    case WatchAgain::Status::Ready: break;
  }
  return kAsk;
}

// Drawn without comparing: shown_ begins as Ready, so LateUpdate alone would not set the caption
// for a first Ready.
void WatchAgainButton::Start() { show(WatchAgain::status()); }

void WatchAgainButton::LateUpdate() {
  // One call a frame; the button changes only when the ask's state does.
  const WatchAgain::Status now = WatchAgain::status();
  if (now != shown_) show(now);
}

void WatchAgainButton::show(WatchAgain::Status status) {
  shown_ = status;
  if (caption) caption->setText(Caption(status));
  if (auto* button = GetComponent<rr::ui::Button>()) button->setInteractable(status != WatchAgain::Status::Preparing);
}

}  // namespace game
