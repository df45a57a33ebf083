/*
 * Plays a text script of waits, gestures, widget presses and dumps into the running game. Parsing
 * checks every line up front and turns it into a command, so a mistyped script fails with its line
 * number before anything is played. Step then runs commands in order until a wait holds it back,
 * and later calls resume after that wait. Gestures go into the PointerGestures queue, while
 * finding a widget, pressing one and dumping go through callbacks that may be unset.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/engine/NumberText.h"
#include "platform/engine/PointerGestures.h"
#include "platform/engine/Time.h"

namespace rr::app {
namespace {

// A steady clock, so a change of the system's time neither stretches nor cuts a real wait.
double clockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool parseNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  double v = 0;
  // Infinity and NaN are refused here because NaN would slip through the callers' range checks,
  // where each comparison with it is false. `out` is left alone on failure.
  if (!ParseNumber(word, v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Splits at any white space, including a carriage return, so lines with Windows endings read the
// same.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

bool ScriptRunner::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read script " + path;
    return false;
  }
  return Parse(in, path, error);
}

// Stops at the first bad line, with the commands before it already stored, so a false return means
// the script must not be stepped.
bool ScriptRunner::Parse(std::istream& in, const std::string& name, std::string& error) {
  name_ = name;
  commands_.clear();
  next_ = 0;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    const auto w = words(line);
    // A comment must start its line: "wait 2 # pause" has four words and is refused.
    if (w.empty() || w[0][0] == '#') continue;
    const auto fail = [&](const std::string& expected) {
      error = name + ":" + std::to_string(lineNo) + ": \"" + line + "\": expected " + expected;
      return false;
    };
    Command c{};
    c.line = lineNo;
    const std::string& verb = w[0];
    if (verb == "wait") {
      c.kind = Command::Kind::Wait;
      // The word count is tested first, which keeps w[1] from being read when it is absent. The
      // other verbs rely on the same order.
      if (w.size() != 2 || !parseNumber(w[1], c.number) || c.number < 0 || c.number > kMaxWaitSeconds)
        return fail("wait SECONDS (a number of seconds, from 0 to " + std::to_string(static_cast<int64_t>(kMaxWaitSeconds)) + ")");
    } else if (verb == "wait-real") {
      c.kind = Command::Kind::WaitReal;
      if (w.size() != 2 || !parseNumber(w[1], c.number) || c.number < 0 || c.number > kMaxRealSeconds)
        return fail("wait-real SECONDS (seconds of the clock, from 0 to " + std::to_string(static_cast<int64_t>(kMaxRealSeconds)) + ")");
    } else if (verb == "frames") {
      c.kind = Command::Kind::Frames;
      // Comparing with the floor refuses fractions such as 2.5, so the cast to a frame number in
      // Step loses nothing.
      if (w.size() != 2 || !parseNumber(w[1], c.number) || c.number < 0 || c.number != std::floor(c.number) ||
          c.number > kMaxFrames)
        return fail("frames N (a whole number of frames, from 0 to " + std::to_string(kMaxFrames) + ")");
    } else if (verb == "swipe") {
      c.kind = Command::Kind::Swipe;
      SwipeDir dir;
      // The direction is parsed only to check it; the word is stored and parsed again when the
      // swipe is played.
      if (w.size() != 2 || !PointerGestures::ParseSwipe(w[1], dir)) return fail("swipe up|down|left|right");
      c.word = w[1];
    } else if (verb == "double-tap") {
      c.kind = Command::Kind::DoubleTap;
      if (w.size() != 1) return fail("double-tap (no arguments)");
    } else if (verb == "tap") {
      c.kind = Command::Kind::Tap;
      if (w.size() != 3 || !parseNumber(w[1], c.number) || !parseNumber(w[2], c.y))
        return fail("tap X Y (pixels from the bottom left)");
    } else if (verb == "tap-on") {
      c.kind = Command::Kind::TapOn;
      if (w.size() != 2) return fail("tap-on WIDGET-NAME");
      c.word = w[1];
    } else if (verb == "press") {
      c.kind = Command::Kind::Press;
      if (w.size() != 2) return fail("press OBJECT-NAME");
      c.word = w[1];
    } else if (verb == "dump") {
      c.kind = Command::Kind::Dump;
      if (w.size() != 1) return fail("dump (no arguments)");
    } else {
      return fail("one of: wait SECONDS, wait-real SECONDS, frames N, swipe up|down|left|right, double-tap, tap X Y, "
                  "tap-on WIDGET-NAME, press OBJECT-NAME, dump");
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

// A negative time means that no such wait is set. The frame target needs no clearing, because the
// frame count grows past it: "frames 2" at frame 10 sets 12 and holds until frame 12. The small
// margin keeps rounding in the summed time from costing an extra frame.
bool ScriptRunner::waiting() const {
  if (realUntil_ >= 0 && clockSeconds() < realUntil_) return true;
  if (waitUntil_ >= 0 && Time::unscaledTime() + 1e-9 < waitUntil_) return true;
  return Time::frameCount() < waitFrame_;
}

// True means that nothing failed, whether the script is waiting or has run out. Commands with no
// wait between them run in the same call.
bool ScriptRunner::Step(std::string& error) {
  if (waiting()) {
    // On the clock the frames are paced as a window's are, rather than spun through.
    if (realUntil_ >= 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(std::min(1.0 / 60, realUntil_ - clockSeconds())));
    return true;
  }
  waitUntil_ = -1;
  realUntil_ = -1;
  while (next_ < commands_.size()) {
    // The position moves on before the command runs, so a wait is not started afresh by the next
    // call.
    const Command& c = commands_[next_++];
    switch (c.kind) {
      case Command::Kind::Wait:
        waitUntil_ = Time::unscaledTime() + c.number;
        // A wait of zero is over at once, and the next command runs in this same call.
        if (waiting()) return true;
        break;
      case Command::Kind::WaitReal:
        realUntil_ = clockSeconds() + c.number;
        if (waiting()) return true;
        break;
      case Command::Kind::Frames:
        waitFrame_ = Time::frameCount() + static_cast<uint64_t>(c.number);
        if (waiting()) return true;
        break;
      case Command::Kind::Swipe: {
        SwipeDir dir;
        // The result goes unchecked because Parse accepted this same word.
        PointerGestures::ParseSwipe(c.word, dir);
        PointerGestures::QueueSwipe(dir);
        break;
      }
      case Command::Kind::DoubleTap: PointerGestures::QueueDoubleTap(); break;
      case Command::Kind::Tap:
        PointerGestures::QueueTap(static_cast<float>(c.number), static_cast<float>(c.y));
        break;
      case Command::Kind::TapOn: {
        // This reason stands when no finder is set; otherwise the finder is handed `why` to fill
        // in its own. Press below works the same way.
        std::string why = "nothing can find widgets in this program";
        float x = 0, y = 0;
        if (!findTap_ || !findTap_(c.word, x, y, why)) {
          error = name_ + ":" + std::to_string(c.line) + ": tap-on " + c.word + ": " + why;
          return false;
        }
        PointerGestures::QueueTap(x, y);
        break;
      }
      case Command::Kind::Press: {
        std::string why = "nothing can press widgets in this program";
        if (!press_ || !press_(c.word, why)) {
          error = name_ + ":" + std::to_string(c.line) + ": press " + c.word + ": " + why;
          return false;
        }
        break;
      }
      case Command::Kind::Dump:
        // Without a callback, a dump is passed over and is not an error.
        if (dump_) dump_();
        break;
    }
  }
  return true;
}

}  // namespace rr::app
