#pragma once
// A record of the sounds started, for tests and tools that must know what a player heard: while it
// records, every AudioSource::Play notes the object, the clip, the pitch it played at and whether
// the sound device took it (a silent run, or every voice busy, plays it silently), in a ring of the
// last kCapacity starts. Off, it costs a test of one flag per play.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rr {

class AudioClip;
class AudioSource;

class SoundRecord {
 public:
  struct Play {
    std::string object;  // the name of the source's object
    std::string clip;    // the clip's name
    float pitch = 1;
    uint64_t frame = 0;  // the frame it started in
    bool aloud = false;  // the device was playing it once started
  };
  static constexpr size_t kCapacity = 512;

  // Starts (and empties) or stops the record.
  static void Start();
  static void Stop();
  static bool recording();

  // The source's side.
  static void Note(const AudioSource& source);

  // The starts noted since Start, oldest first (the last kCapacity when more).
  static std::vector<Play> Plays();
  // Starts noted since Start, all of them.
  static uint64_t count();
};

}  // namespace rr
