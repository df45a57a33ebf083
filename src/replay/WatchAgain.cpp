#include "replay/WatchAgain.h"

#include <array>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace game {
namespace {

// The frames of play up to the crash and the one before them: a pause in the last seconds moves
// the first frame shown back by its length.
constexpr size_t kPlayFrames = WatchAgain::kFramesBefore + 1;

struct Asks {
  uint64_t crashFrame = 0;  // 0: no crash yet
  uint64_t firstShown = 0;  // of the span up to crashFrame
  std::array<uint64_t, kPlayFrames> played{};  // the last frames whose clock moved, a ring
  size_t playedCount = 0;                      // frames noted in all; the next goes at count % size
  std::optional<WatchAgain::Span> pending;
  WatchAgain::Status status = WatchAgain::Status::Ready;
};

Asks& asks() {
  static Asks a;
  return a;
}

}  // namespace

void WatchAgain::Install() {
  rr::Engine::AddFrameStartSystem([] {
    if (!(rr::Time::deltaTime() > 0)) return;
    Asks& a = asks();
    a.played[a.playedCount % kPlayFrames] = rr::Time::frameCount();
    ++a.playedCount;
  });
}

void WatchAgain::NoteCrash() {
  Asks& a = asks();
  a.crashFrame = rr::Time::frameCount();
  // The oldest of the frames of play kept; with fewer since the launch began, the first of them.
  const bool full = a.playedCount >= kPlayFrames;
  a.firstShown = full ? a.played[a.playedCount % kPlayFrames] : a.playedCount > 0 ? a.played[0] : 1;
  // A new crash is a new replay to ask for, whatever became of the last one.
  if (asks().status == Status::Failed) asks().status = Status::Ready;
}

bool WatchAgain::Request() {
  const uint64_t crash = asks().crashFrame;
  if (crash == 0 || asks().status == Status::Preparing) return false;
  Span span;
  span.from = asks().firstShown;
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
