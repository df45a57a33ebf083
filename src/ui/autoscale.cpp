/*
 * Puts zeros in front of two HUD texts and remembers the result, so that the next frame can tell
 * an untouched text from a rewritten one. Update() does this while a run is live, and toscale()
 * can also be called directly.
 */
#include "ui/autoscale.h"

#include <cstring>

#include "runner/Playermuving.h"

namespace game {

autoscale* autoscale::atsc = nullptr;

autoscale::~autoscale() {
  if (atsc == this) atsc = nullptr;
}

void autoscale::Start() {
  atsc = this;
  distancePadded_.reserve(32);
  coinPadded_.reserve(32);
}

void autoscale::Update() {
  if (Playermuving::isplay) toscale();
}

void autoscale::toscale() {
  pad(distance.get(), &DistancePrefix, distancePadded_);
  pad(valuecointxt.get(), &CoinPrefix, coinPadded_);
}

std::string_view autoscale::DistancePrefix(size_t length) {
  // A score of 250 has three characters and becomes 000250.
  switch (length) {
    case 0:
    case 1:
    case 2: return "0000";
    case 3: return "000";
    case 4: return "00";
    case 5: return "0";
    default: return "";
  }
}

std::string_view autoscale::CoinPrefix(size_t length) {
  switch (length) {
    case 0:
    case 1: return "000";
    case 2: return "00";
    case 3:
    case 4: return "0";
    default: return "";
  }
}

void autoscale::pad(rr::ui::Text* text, std::string_view (*prefix)(size_t), std::string& padded) {
  if (!text) return;
  const std::string& now = text->text();
  // The empty check lets a blank text through on the first pass; otherwise it would match the
  // blank memory and get no zeros.
  if (!padded.empty() && now == padded) return;
  const std::string_view zeros = prefix(now.size());
  char buf[64];
  // A text that needs no zeros, or would not fit the buffer, is remembered as it stands and
  // skipped next time.
  if (zeros.empty() || zeros.size() + now.size() > sizeof buf) {
    padded.assign(now);
    return;
  }
  std::memcpy(buf, zeros.data(), zeros.size());
  std::memcpy(buf + zeros.size(), now.data(), now.size());
  padded.assign(buf, zeros.size() + now.size());
  text->setText(padded);
}

}  // namespace game
