#include "replay/WatchAgain.h"

#include "platform/engine/Time.h"

namespace game {
namespace {

struct Asks {
  uint64_t crashFrame = 0;  // 0: no crash yet
  std::optional<WatchAgain::Span> pending;
};

Asks& asks() {
  static Asks a;
  return a;
}

}  // namespace

bool WatchAgain::available() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  return true;
#endif
}

void WatchAgain::NoteCrash() { asks().crashFrame = rr::Time::frameCount(); }

bool WatchAgain::Request() {
  const uint64_t crash = asks().crashFrame;
  if (crash == 0 || !available()) return false;
  Span span;
  span.from = crash > kFramesBefore ? crash - kFramesBefore : 1;
  span.to = crash + kFramesAfter;
  asks().pending = span;
  return true;
}

std::optional<WatchAgain::Span> WatchAgain::TakeRequest() {
  std::optional<Span> taken;
  taken.swap(asks().pending);
  return taken;
}

void WatchAgain::Reset() { asks() = Asks{}; }

}  // namespace game
