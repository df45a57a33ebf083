/*
 * Plays clips through OpenAL for the AudioSources registered here. One static state holds the
 * device, a pool of voices, the uploaded clips and the list of sources. A source takes a voice
 * with AcquireVoice, starts it with StartVoice, which uploads the clip on first use, and gives it
 * back with ReleaseVoice. With no device AcquireVoice gives -1 and the voice calls do nothing,
 * while Update still advances the sources each frame.
 */
#include "platform/engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

namespace rr {
namespace {

// OpenAL Soft mixes 256 sources by default; keep a margin for the library's own use.
constexpr size_t kMaxVoices = 200;

// A voice's index in the vector is the handle sources hold. Freed voices stay in place for reuse,
// so the handles of others keep their meaning until Close.
struct Voice {
  ALuint source = 0;
  bool inUse = false;
};

// A non-null context is the sign that sound is available. `buffers` shares ownership of its clips,
// whereas `sources` holds plain pointers, so a source must unregister before it goes away.
struct DeviceState {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string name;
  bool reportedSilent = false;
  bool reportedFull = false;
  std::vector<Voice> voices;
  std::vector<std::pair<std::shared_ptr<const AudioClip>, ALuint>> buffers;
  std::vector<AudioSource*> sources;
};

DeviceState& state() {
  static DeviceState s;
  return s;
}

// Turns away -1, voices already released, and handles left over once the device is closed.
bool validVoice(int voice) {
  DeviceState& s = state();
  return s.context && voice >= 0 && static_cast<size_t>(voice) < s.voices.size() && s.voices[voice].inUse;
}

// Clips are matched by pointer, not by name or content. A failed upload returns 0 and is not
// remembered, so the next start tries again.
ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
  DeviceState& s = state();
  for (auto& [c, buffer] : s.buffers)
    if (c == clip) return buffer;
  ALuint buffer = 0;
  // OpenAL keeps an error until it is read; clearing it first means the check below sees only this
  // upload's errors.
  alGetError();
  alGenBuffers(1, &buffer);
  // May make a deferred clip's samples now, so the first play of long music can take longer.
  const auto& pcm = clip->samples();
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               clip->sampleRate());
  if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
    Log::Error("audio: cannot upload clip '" + clip->name() + "' (OpenAL error " + std::to_string(err) + ")");
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  s.buffers.emplace_back(clip, buffer);
  return buffer;
}

}  // namespace

void AudioDevice::Install(bool silent, bool openLater) {
  if (!openLater) Open(silent);
  // Installed even when silent, so playback time goes on without a device. It uses unscaled time,
  // so the game's time scale does not change it.
  Engine::AddFrameEndSystem([] { Update(Time::unscaledDeltaTime()); });
}

// Returns true at once if a context exists. The "no sound" notices are logged once, however often
// opening is tried, until a device is found.
bool AudioDevice::Open(bool silent) {
  DeviceState& s = state();
  if (s.context) return true;
  if (silent) {
    if (!s.reportedSilent) Log::Info("audio: headless, the game runs without sound");
    s.reportedSilent = true;
    return false;
  }
  s.device = alcOpenDevice(nullptr);
  if (s.device) {
    s.context = alcCreateContext(s.device, nullptr);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
      // Undoes whatever part succeeded, leaving both pointers null for the check below and for a
      // later try.
      if (s.context) alcDestroyContext(s.context);
      s.context = nullptr;
      alcCloseDevice(s.device);
      s.device = nullptr;
    }
  }
  if (!s.context) {
    if (!s.reportedSilent) Log::Info("audio: no sound device found, the game runs without sound");
    s.reportedSilent = true;
    return false;
  }
  const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
  s.name = name ? name : "";
  s.reportedSilent = false;
  Log::Info("audio: playing on " + s.name);
  // Sources that began playing while there was no device get their voice now; paused ones are left
  // alone.
  for (size_t i = 0; i < s.sources.size(); ++i) {
    AudioSource& source = *s.sources[i];
    if (source.playing_ && !source.paused_ && source.voice_ < 0) source.startVoice();
  }
  return true;
}

// Sources let go of their voices first, while these still exist. Voices are deleted before buffers
// because OpenAL refuses to delete a buffer attached to a source, and the context goes last
// because those calls need it.
void AudioDevice::Close() {
  DeviceState& s = state();
  if (!s.context) return;
  for (AudioSource* source : s.sources) source->LoseVoice();
  for (Voice& v : s.voices) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
  }
  s.voices.clear();
  for (auto& [clip, buffer] : s.buffers) alDeleteBuffers(1, &buffer);
  s.buffers.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s.context);
  alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
  s.name.clear();
  s.reportedFull = false;
}

bool AudioDevice::hasDevice() { return state().context != nullptr; }
const std::string& AudioDevice::deviceName() { return state().name; }

void AudioDevice::Update(float dt) {
  auto& sources = state().sources;
  // Indexing with the size read anew each turn stays valid if the list grows during Advance.
  for (size_t i = 0; i < sources.size(); ++i) sources[i]->Advance(dt);
}

size_t AudioDevice::sourceCount() { return state().sources.size(); }

size_t AudioDevice::voicesInUse() {
  size_t n = 0;
  for (const Voice& v : state().voices) n += v.inUse ? 1 : 0;
  return n;
}

size_t AudioDevice::uploadedClips() { return state().buffers.size(); }

size_t AudioDevice::ReleaseUnusedClips() {
  auto& buffers = state().buffers;
  size_t released = 0;
  for (size_t i = 0; i < buffers.size();) {
    // A count of 1 means that only this cache still holds the clip.
    if (buffers[i].first.use_count() > 1) {
      ++i;
      continue;
    }
    alGetError();
    alDeleteBuffers(1, &buffers[i].second);
    // A buffer OpenAL still plays from stays.
    if (alGetError() != AL_NO_ERROR) {
      ++i;
      continue;
    }
    // The last entry fills the gap, so `i` stays put to examine it next.
    buffers[i] = std::move(buffers.back());
    buffers.pop_back();
    ++released;
  }
  return released;
}

void AudioDevice::Register(AudioSource& source) {
  auto& sources = state().sources;
  source.registryIndex_ = sources.size();
  sources.push_back(&source);
}

// Removes in constant time by moving the last source into the gap: taking A out of [A, B, C]
// leaves [C, B], with C's index set to 0. The check makes a second call for the same source
// harmless, and the list's order is not kept.
void AudioDevice::Unregister(AudioSource& source) {
  auto& sources = state().sources;
  const size_t i = source.registryIndex_;
  if (i >= sources.size() || sources[i] != &source) return;
  sources[i] = sources.back();
  sources[i]->registryIndex_ = i;
  sources.pop_back();
}

// Reuses the first free voice before making a new one, up to kMaxVoices. Returns -1 without a
// device or a free voice; the warning is given once until Close resets it.
int AudioDevice::AcquireVoice() {
  DeviceState& s = state();
  if (!s.context) return -1;
  for (size_t i = 0; i < s.voices.size(); ++i)
    if (!s.voices[i].inUse) {
      s.voices[i].inUse = true;
      return static_cast<int>(i);
    }
  if (s.voices.size() < kMaxVoices) {
    Voice v;
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() == AL_NO_ERROR) {
      alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);  // sounds of the game are not placed in space
      v.inUse = true;
      s.voices.push_back(v);
      return static_cast<int>(s.voices.size() - 1);
    }
  }
  if (!s.reportedFull) Log::Warning("audio: every voice is busy; further sounds play silently");
  s.reportedFull = true;
  return -1;
}

void AudioDevice::ReleaseVoice(int voice) {
  if (!validVoice(voice)) return;
  Voice& v = state().voices[voice];
  alSourceStop(v.source);
  // Detaching the buffer lets ReleaseUnusedClips delete it later.
  alSourcei(v.source, AL_BUFFER, 0);
  v.inUse = false;
}

void AudioDevice::StartVoice(int voice, const std::shared_ptr<const AudioClip>& clip, float offset, float pitch,
                             float volume, bool loop) {
  if (!validVoice(voice) || !clip) return;
  const ALuint source = state().voices[voice].source;
  const ALuint buffer = bufferFor(clip);
  // OpenAL rejects a new buffer on a playing or paused source, so it is stopped first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_PITCH, pitch);
  alSourcef(source, AL_GAIN, volume);
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // After a failed upload the voice stays assigned but silent.
  if (buffer == 0) return;
  // The offset is a position within the attached buffer, so it is set after AL_BUFFER.
  alSourcef(source, AL_SEC_OFFSET, offset);
  alSourcePlay(source);
}

void AudioDevice::PauseVoice(int voice) {
  if (validVoice(voice)) alSourcePause(state().voices[voice].source);
}

void AudioDevice::ResumeVoice(int voice) {
  if (!validVoice(voice)) return;
  const ALuint source = state().voices[voice].source;
  ALint st = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &st);
  // Playing a source that already plays would restart it from the beginning, so only a paused one
  // is resumed.
  if (st == AL_PAUSED) alSourcePlay(source);
}

void AudioDevice::StopVoice(int voice) {
  if (validVoice(voice)) alSourceStop(state().voices[voice].source);
}

void AudioDevice::SetVoicePitch(int voice, float pitch) {
  if (validVoice(voice)) alSourcef(state().voices[voice].source, AL_PITCH, pitch);
}

void AudioDevice::SetVoiceVolume(int voice, float volume) {
  if (validVoice(voice)) alSourcef(state().voices[voice].source, AL_GAIN, volume);
}

void AudioDevice::SetVoiceLoop(int voice, bool loop) {
  if (validVoice(voice)) alSourcei(state().voices[voice].source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioDevice::SetVoiceOffset(int voice, float seconds) {
  if (validVoice(voice)) alSourcef(state().voices[voice].source, AL_SEC_OFFSET, seconds);
}

// On false, `playing` and `offset` are left untouched. A paused voice reports `playing` as false,
// the same as one that has finished.
bool AudioDevice::PollVoice(int voice, bool& playing, float& offset) {
  if (!validVoice(voice)) return false;
  const ALuint source = state().voices[voice].source;
  ALint st = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &st);
  playing = st == AL_PLAYING;
  ALfloat sec = 0;
  alGetSourcef(source, AL_SEC_OFFSET, &sec);
  offset = sec;
  return true;
}

}  // namespace rr
