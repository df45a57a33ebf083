#pragma once
// The record of a launch of the game: what shaped play at the start (the seed, the screen, the
// adverts' rates, the day, the player's saved values) and the timeline of inputs as the game read
// them, frame by frame. Replaying it through the same build gives the same game, to the byte.
// The byte format is in docs/run-record.md; Decode refuses anything it cannot vouch for (a wrong
// magic, another format or game version, a damaged or truncated body) with a sentence saying why.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace rr {

struct RunEvent {
  enum class Kind : uint8_t {
    PointerPress,    // the frame's pointer event, as Input took it from its queue
    PointerMove,
    PointerRelease,
    ButtonPress,     // a button pressed by its object name (keys, scripts, the bot)
    AppPause,        // the app went to the background
    AppResume,
    ScreenSize,      // the window changed size
    Wheel,           // the frame's turn of the mouse wheel, where the mouse was
  };
  // When a button press happens: between frames (before frame `frame` runs: keys and scripts), or
  // in the frame's input phase (a press asked for during the previous frame, as the bot asks).
  enum class Phase : uint8_t { BeforeFrame, InputPhase };

  uint64_t frame = 0;  // Time::frameCount() when the event is applied
  Kind kind = Kind::PointerPress;
  Phase phase = Phase::BeforeFrame;
  float x = 0, y = 0;  // pointer position in pixels, or the screen's width and height
  float notches = 0;   // the wheel's turn
  std::string name;    // the button's object name

  bool operator==(const RunEvent&) const = default;
};

struct RunRecord {
  static constexpr uint8_t kFormatVersion = 1;
  // Grows by one whenever the game plays differently from the same input: records of another
  // version are refused, since they would not replay to the same game.
  static constexpr std::string_view kGameVersion = "railrush-1";

  std::string gameVersion{kGameVersion};
  uint64_t seed = 0;
  int screenWidth = 540, screenHeight = 960;
  bool advertsCloseThemselves = false;  // headless launches close the house adverts by themselves
  bool botPlayed = false;               // the bot played (its inputs are in the record like a player's)
  // The settings that change how the game plays (the adverts' rates and pacing, the loading's
  // pace), as KEY and VALUE texts of settings.json.
  std::vector<std::pair<std::string, std::string>> settings;
  int64_t day = 0;                      // days since 1970-01-01 (UTC) at launch: the daily run's day
  std::vector<StoreEntry> store;        // the saved values that shape play, at launch
  uint64_t endFrame = 0;                // playback stops after this many frames
  uint64_t runEndFrame = 0;             // the frame at which the run this record proves ended; 0: none
  int32_t runScore = 0;                 // that run's score
  std::vector<RunEvent> events;         // in order of frame

  bool hasRun() const { return runEndFrame > 0; }

  std::string Encode() const { return Encode(events.size()); }
  // With only the first `eventCount` events.
  std::string Encode(size_t eventCount) const;
  // False with `why` set (one sentence, for the player or the score service's log).
  static bool Decode(std::string_view bytes, RunRecord& out, std::string& why);
};

}  // namespace rr
