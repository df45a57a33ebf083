#pragma once
// A sound player on an object: a clip, played from the start, paused and continued, with pitch,
// volume and loop. With an audio device the sound is heard; without one (headless, or no device on
// the machine) the source keeps the same state silently: it reports playing, its time advances with
// the frame time times the pitch, and a clip that is not looped stops at its end.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioClip.h"

namespace rr {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A new clip stops the sound.
  void setClip(std::shared_ptr<const AudioClip> clip);

  // Starts the clip from its beginning (again, if it was playing or paused).
  void Play();
  // Holds the sound where it is; UnPause continues from there. Pause does nothing unless playing.
  void Pause();
  void UnPause();
  // Stops and rewinds.
  void Stop();

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  float time() const { return time_; }
  // Moves the play position (clamped into the clip). A value that is not a number is refused (logged).
  void setTime(float seconds);

  float pitch() const { return pitch_; }
  // Playback speed factor, kMinPitch … kMaxPitch (clamped); not a number: refused (logged).
  void setPitch(float pitch);
  float volume() const { return volume_; }
  // 0 … 1 (clamped); not a number: refused (logged).
  void setVolume(float volume);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // Starts the clip when the object becomes active.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 10.f;

  // The device's side: once a frame, `dt` real seconds later.
  void Advance(float dt);
  // The device went away: carry on silently from where the sound was.
  void LoseVoice() { voice_ = -1; }
  int voice() const { return voice_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void startVoice();
  void releaseVoice();

  std::shared_ptr<const AudioClip> clip_;
  float pitch_ = 1.f;
  float volume_ = 1.f;
  float time_ = 0.f;
  bool loop_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool playOnAwake_ = false;
  int voice_ = -1;
  size_t registryIndex_ = 0;
  friend class AudioDevice;
};

}  // namespace rr
