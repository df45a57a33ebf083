#pragma once
// The sound output: OpenAL Soft on the system's default device. Sources (AudioSource) play through
// voices the device lends them; each clip is uploaded once. The device's update runs at the end of
// every frame and brings every source's state (playing, time) up to date.
//
// Without a device (headless runs, or a machine with no sound output) everything still runs and the
// sources keep their state silently; one log line says so.
#include <cstddef>
#include <memory>
#include <string>

namespace rr {

class AudioClip;
class AudioSource;

class AudioDevice {
 public:
  // Opens the output (unless `silent`, or `openLater`: the window opens it once its first frame is
  // on screen, as the sound system takes a good while to start) and registers the end-of-frame
  // update with the engine. Call once per engine life (again after Engine::Shutdown, which forgets
  // the engine's systems).
  static void Install(bool silent, bool openLater = false);
  // Opens the default output; false (and the game runs silently) when there is none or `silent`.
  // Sources already playing (silently, as without a device) go on from where they are, aloud.
  // Opening an open device does nothing.
  static bool Open(bool silent);
  // Closes the output; the sources carry on silently.
  static void Close();
  static bool hasDevice();
  // The output's name as OpenAL reports it ("" when silent).
  static const std::string& deviceName();
  // Advances every source by `dt` real seconds (silent ones by dt times their pitch).
  static void Update(float dt);
  static size_t sourceCount();
  static size_t voicesInUse();
  static size_t uploadedClips();
  // Deletes the uploaded copies of clips that only the device still holds (no source has them);
  // returns how many went.
  static size_t ReleaseUnusedClips();

  // The sources' side.
  static void Register(AudioSource& source);
  static void Unregister(AudioSource& source);
  // A voice for a source, or -1 when none is free.
  static int AcquireVoice();
  static void ReleaseVoice(int voice);
  static void StartVoice(int voice, const std::shared_ptr<const AudioClip>& clip, float offset, float pitch,
                         float volume, bool loop);
  static void PauseVoice(int voice);
  static void ResumeVoice(int voice);
  static void StopVoice(int voice);
  static void SetVoicePitch(int voice, float pitch);
  static void SetVoiceVolume(int voice, float volume);
  static void SetVoiceLoop(int voice, bool loop);
  static void SetVoiceOffset(int voice, float seconds);
  // The voice's state; false when the device no longer has it.
  static bool PollVoice(int voice, bool& playing, float& offset);
};

}  // namespace rr
