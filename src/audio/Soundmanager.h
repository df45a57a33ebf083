#pragma once
// The game's music and sound effects. Each sound is an audio source on a child object of the sound
// manager's object, found by name at start. Every play operation first reads the sound setting
// (managerdata's "setting") and plays only when it is 1. The rising pitch of collected coins is the
// shared `pitchsound`, which the coin effect applies to its own audio source.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace rr {
class AudioSource;
}

namespace game {

class Soundmanager : public rr::Component {
 public:
  // The instance, set at start.
  static Soundmanager* soundmanager;
  // The pitch for the next coin sound; it keeps its value across runs and scene reloads.
  static float pitchsound;

  rr::Ref<rr::GameObject> backgrod;      // "backgroud": the music
  rr::Ref<rr::GameObject> police;        // "police": run start and hits
  rr::Ref<rr::GameObject> slide;         // "slide": lane change, jump, roll
  rr::Ref<rr::GameObject> coin;          // "coin"
  rr::Ref<rr::GameObject> rung;          // "rung": the camera-shake rumble
  rr::Ref<rr::GameObject> Getitem;       // "Getitem": power-up pickup
  rr::Ref<rr::GameObject> UIclick;       // "Uiclick": button click
  rr::Ref<rr::GameObject> PlayAgian;     // "PlayAgian": revive
  rr::Ref<rr::GameObject> newhighscore;  // "newhighscore"

  ~Soundmanager() override;
  void Start() override;

  // Setting 1: plays the music; 0: pauses it; any other value: nothing.
  void PlayBackgroudSound();
  // Pauses the music whatever the setting.
  void Pause();
  void Continued();
  void PlayPoliceSound();
  void PlaySwipe();
  void Getitemplay();
  void PlayAgain();
  void PlaynewHighscore();
  void Playruang();
  void OpenSoundClic();
  // The coin sound, without testing the setting.
  void PlayOnCoin();
  // Plays nothing: with the setting 1 it advances `pitchsound` by 0.01, back to 0.75 once it
  // reaches 1.3.
  void PlayCoinSound();

 private:
  // The stored sound setting; without a data store in the scene it reads as off (logged once).
  static int setting();
  // The audio source on a child, or nullptr (the child or its source is missing, logged at start).
  static rr::AudioSource* source(const rr::Ref<rr::GameObject>& child);
  // Plays the child's sound from the start when the setting is 1.
  static void playIfOn(const rr::Ref<rr::GameObject>& child);
};

}  // namespace game
