#pragma once
// The game's sounds, synthesised from short envelopes and chords: the effects at start, and a
// looping music track of four sections (about a minute before it repeats) when it first plays.
#include <memory>

#include "platform/engine/audio/AudioClip.h"

namespace content {

class SoundClips {
 public:
  static constexpr int kSampleRate = 22050;
  // The coin's chime, on the sound manager's "coin" and on every coin flash alike.
  static constexpr float kCoinVolume = 0.55f;

  // The clips, made on the first call and kept for the life of the program.
  static const SoundClips& Get();

  std::shared_ptr<const rr::AudioClip> coin, swipe, police, rumble, item, click, revive, newHighScore, music;

 private:
  SoundClips();
};

}  // namespace content
