#include "replay/WatchAgain.h"

#include "platform/engine/Time.h"

namespace game {
namespace {

struct Asks {
  uint64_t crashFrame = 0;  // 0: no crash yet
  std::optional<WatchAgain::Span> pending;
  WatchAgain::Status status = WatchAgain::Status::Ready;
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

void WatchAgain::NoteCrash() {
  asks().crashFrame = rr::Time::frameCount();
  // A new crash is a new replay to ask for, whatever became of the last one.
  if (asks().status == Status::Failed) asks().status = Status::Ready;
}

bool WatchAgain::Request() {
  const uint64_t crash = asks().crashFrame;
  if (crash == 0 || !available() || asks().status == Status::Preparing) return false;
  Span span;
  span.from = crash > kFramesBefore ? crash - kFramesBefore : 1;
  span.to = crash + kFramesAfter;
  asks().pending = span;
  asks().status = Status::Preparing;
  return true;
}

WatchAgain::Status WatchAgain::status() { return asks().status; }

void WatchAgain::Ended(bool shown) { asks().status = shown ? Status::Ready : Status::Failed; }

std::optional<WatchAgain::Span> WatchAgain::TakeRequest() {
  std::optional<Span> taken;
  taken.swap(asks().pending);
  return taken;
}

void WatchAgain::Reset() { asks() = Asks{}; }

}  // namespace game
