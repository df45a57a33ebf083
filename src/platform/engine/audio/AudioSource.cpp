/*
 * Keeps the play state of one sound and mirrors it to a device voice while it holds one. Play, and
 * UnPause when no voice is held, ask for one through startVoice; without a voice Advance counts
 * the time itself. A voice_ below zero means silent, so each call about a voice is guarded by that
 * test. The constructor registers the source with AudioDevice; the destructor gives the voice
 * back, then unregisters.
 */
#include "platform/engine/audio/AudioSource.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/SoundRecord.h"

namespace rr {
namespace {

// Refuses infinity as well as NaN. It must come before the setters' clamps: every comparison with
// NaN is false, so a clamp would let it through.
bool refuseNonNumber(const AudioSource& s, const char* what, float value) {
  if (std::isfinite(value)) return false;
  Log::Error(std::string("audio source '") + s.gameObject().name() + "': " + what +
             " must be a number, kept the old value");
  return true;
}

}  // namespace

AudioSource::AudioSource() { AudioDevice::Register(*this); }
AudioSource::~AudioSource() {
  releaseVoice();
  AudioDevice::Unregister(*this);
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warning("audio source '" + gameObject().name() + "' has no clip to play");
    return;
  }
  time_ = 0.f;
  playing_ = true;
  paused_ = false;
  startVoice();
  // Noted after startVoice, so that the record can poll the voice and tell whether the device took
  // the sound.
  SoundRecord::Note(*this);
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
  if (voice_ >= 0) {
    // time_ dates from the last Advance, so the voice's present offset is read before the sound is
    // held.
    float offset = time_;
    bool stillPlaying = true;
    if (AudioDevice::PollVoice(voice_, stillPlaying, offset)) time_ = offset;
    AudioDevice::PauseVoice(voice_);
  }
}

void AudioSource::UnPause() {
  if (!paused_ || !clip_) return;
  paused_ = false;
  playing_ = true;
  if (voice_ >= 0) AudioDevice::ResumeVoice(voice_);
  else startVoice();
}

void AudioSource::Stop() {
  playing_ = paused_ = false;
  time_ = 0.f;
  // The voice is stopped but stays with the source, so the next Play reuses it instead of asking
  // for another.
  if (voice_ >= 0) AudioDevice::StopVoice(voice_);
}

void AudioSource::setTime(float seconds) {
  if (refuseNonNumber(*this, "time", seconds)) return;
  const float length = clip_ ? clip_->length() : 0.f;
  time_ = seconds < 0.f ? 0.f : (seconds > length ? length : seconds);
  if (voice_ >= 0) AudioDevice::SetVoiceOffset(voice_, time_);
}

void AudioSource::setPitch(float pitch) {
  if (refuseNonNumber(*this, "pitch", pitch)) return;
  pitch_ = pitch < kMinPitch ? kMinPitch : (pitch > kMaxPitch ? kMaxPitch : pitch);
  if (voice_ >= 0) AudioDevice::SetVoicePitch(voice_, pitch_);
}

void AudioSource::setVolume(float volume) {
  if (refuseNonNumber(*this, "volume", volume)) return;
  volume_ = volume < 0.f ? 0.f : (volume > 1.f ? 1.f : volume);
  if (voice_ >= 0) AudioDevice::SetVoiceVolume(voice_, volume_);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (voice_ >= 0) AudioDevice::SetVoiceLoop(voice_, loop_);
}

void AudioSource::Advance(float dt) {
  if (!playing_ || !clip_) return;
  if (voice_ >= 0) {
    bool stillPlaying = true;
    float offset = time_;
    // With a voice, the device decides when the sound ends. A failed poll falls through to the
    // silent count below, which goes on from the last known time_.
    if (AudioDevice::PollVoice(voice_, stillPlaying, offset)) {
      if (stillPlaying) {
        time_ = offset;
      } else {
        playing_ = false;
        time_ = 0.f;
      }
      return;
    }
    voice_ = -1;  // the device is gone: go on silently
  }
  const float length = clip_->length();
  // A 3 s clip at 2.9 s, with dt 0.1 and pitch 2, reaches 3.1 s: looped it goes on at 0.1,
  // otherwise it stops and rewinds.
  time_ += dt * pitch_;
  if (time_ < length) return;
  if (loop_) {
    time_ = std::fmod(time_, length);
  } else {
    playing_ = false;
    time_ = 0.f;
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_ && !playing_) Play();
}

// A source on a hidden object falls silent, as the object is gone from the scene.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { releaseVoice(); }

void AudioSource::startVoice() {
  if (!AudioDevice::hasDevice()) return;
  if (voice_ < 0) voice_ = AudioDevice::AcquireVoice();
  if (voice_ < 0) return;  // every voice is busy: this one plays silently
  AudioDevice::StartVoice(voice_, clip_, time_, pitch_, volume_, loop_);
}

void AudioSource::releaseVoice() {
  if (voice_ < 0) return;
  AudioDevice::ReleaseVoice(voice_);
  voice_ = -1;
}

}  // namespace rr
