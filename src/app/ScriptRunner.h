#pragma once
// The --script file: one command a line, run from the start of the game, one step before each frame.
//   wait SECONDS   wait-real SECONDS   frames N   swipe up|down|left|right   double-tap   tap X Y
//   tap-on WIDGET-NAME   press OBJECT-NAME   dump
// `wait` counts game time, which headless runs far faster than the clock; `wait-real` counts the
// clock's seconds, the game stepping about 60 frames a second meanwhile, for what comes from outside
// the game in its own time (a web service's replies, another program). A script with it does not play
// the same frame for frame twice.
// `tap-on` taps where the widget is drawn, through the pointer as a click does; `press` clicks a
// button by name without the pointer.
// Blank lines and lines starting with '#' are skipped.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace rr::app {

class ScriptRunner {
 public:
  // Longer than anyone plays (a year of frames at 60 a second; a year of seconds), and exactly
  // representable, so that a count never overflows the frame counter.
  static constexpr double kMaxFrames = 60.0 * 60 * 60 * 24 * 365;
  static constexpr double kMaxWaitSeconds = 60.0 * 60 * 24 * 365;
  // Clock time is for waiting on others; an hour is more than any of them needs.
  static constexpr double kMaxRealSeconds = 3600;

  struct Command {
    enum class Kind { Wait, WaitReal, Frames, Swipe, DoubleTap, Tap, TapOn, Press, Dump } kind;
    int line = 0;
    double number = 0;  // seconds, frames, or x
    double y = 0;
    std::string word;   // swipe direction or object name
  };

  // Reads and checks the whole script; on a bad line, `error` names the file, the line and what
  // was expected.
  bool Load(const std::string& path, std::string& error);
  bool Parse(std::istream& in, const std::string& name, std::string& error);

  // Runs commands until one has to wait for later frames. Returns false with `error` set when a
  // command cannot be carried out (a press on a widget that is not there).
  bool Step(std::string& error);
  bool finished() const { return next_ >= commands_.size() && !waiting(); }
  const std::vector<Command>& commands() const { return commands_; }

  // Where `dump` writes its lines, and how `press` reaches a widget (the UI toolkit).
  void setDumpSink(std::function<void()> sink) { dump_ = std::move(sink); }
  void setPresser(std::function<bool(const std::string&, std::string&)> presser) { press_ = std::move(presser); }
  // Where `tap-on` taps: the window position of a widget by name, or false with the reason.
  using TapFinder = std::function<bool(const std::string&, float&, float&, std::string&)>;
  void setTapFinder(TapFinder finder) { findTap_ = std::move(finder); }

 private:
  bool waiting() const;
  // Steady-clock seconds until which wait-real holds the script; negative: none.
  double realUntil_ = -1;
  std::vector<Command> commands_;
  size_t next_ = 0;
  std::string name_;
  double waitUntil_ = -1;
  uint64_t waitFrame_ = 0;
  std::function<void()> dump_;
  std::function<bool(const std::string&, std::string&)> press_;
  TapFinder findTap_;
};

}  // namespace rr::app
