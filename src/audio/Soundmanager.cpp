/*
 * Looks up the sound children once in Start and plays or pauses their audio sources on request.
 * Most effects go through playIfOn, which reads the setting at the moment of the call, so a
 * changed setting applies to the next sound without any notification. The music can also be
 * paused, and the coin pitch is only a shared number that is advanced here.
 */
#include "audio/Soundmanager.h"

#include <string>

#include "data/managerdata.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioSource.h"

namespace game {

Soundmanager* Soundmanager::soundmanager = nullptr;
float Soundmanager::pitchsound = 0.75f;

Soundmanager::~Soundmanager() {
  // An instance that has already taken over the pointer must not be cleared by the older one's
  // destruction.
  if (soundmanager == this) soundmanager = nullptr;
}

void Soundmanager::Start() {
  soundmanager = this;
  rr::GameObject& self = gameObject();
  std::string missing;
  auto find = [&](rr::Ref<rr::GameObject>& field, const char* name) {
    rr::GameObject* child = self.FindChild(name);
    // A child without an audio source is still stored; source() then returns nullptr for it and
    // the play calls do nothing.
    field = child;
    if (!child || !child->GetComponent<rr::AudioSource>())
      missing += std::string(missing.empty() ? "" : ", ") + "\"" + name + "\"" + (child ? " (no audio source)" : "");
  };
  find(backgrod, "backgroud");
  find(police, "police");
  find(slide, "slide");
  find(coin, "coin");
  find(rung, "rung");
  find(Getitem, "Getitem");
  find(UIclick, "Uiclick");
  find(PlayAgian, "PlayAgian");
  find(newhighscore, "newhighscore");
  if (!missing.empty())
    rr::Log::Error("Soundmanager on '" + self.name() + "' lacks the sound children " + missing +
                   "; those sounds stay silent");
  // The music waits for the end of the loading bar.
  if (rr::AudioSource* music = source(backgrod)) music->Pause();
}

int Soundmanager::setting() {
  if (managerdata* data = managerdata::manager) return data->getsetting();
  static bool reported = false;
  if (!reported) rr::Log::Error("Soundmanager: no managerdata in the scene to read the sound setting; sounds stay off");
  reported = true;
  // Off is reported as 0, so PlayBackgroudSound pauses the music in this case instead of leaving
  // it as it was.
  return 0;
}

rr::AudioSource* Soundmanager::source(const rr::Ref<rr::GameObject>& child) {
  rr::GameObject* o = child.get();
  return o ? o->GetComponent<rr::AudioSource>() : nullptr;
}

void Soundmanager::playIfOn(const rr::Ref<rr::GameObject>& child) {
  if (setting() != 1) return;
  if (rr::AudioSource* s = source(child)) s->Play();
}

void Soundmanager::PlayBackgroudSound() {
  // Turning the setting off does not stop music by itself; it takes a call here or to Pause().
  const int s = setting();
  if (s == 1) {
    if (rr::AudioSource* music = source(backgrod)) music->Play();
  } else if (s == 0) {
    if (rr::AudioSource* music = source(backgrod)) music->Pause();
  }
}

void Soundmanager::Pause() {
  if (rr::AudioSource* music = source(backgrod)) music->Pause();
}

void Soundmanager::Continued() { playIfOn(backgrod); }
void Soundmanager::PlayPoliceSound() { playIfOn(police); }
void Soundmanager::PlaySwipe() { playIfOn(slide); }
void Soundmanager::Getitemplay() { playIfOn(Getitem); }
void Soundmanager::PlayAgain() { playIfOn(PlayAgian); }
void Soundmanager::PlaynewHighscore() { playIfOn(newhighscore); }
void Soundmanager::Playruang() { playIfOn(rung); }
void Soundmanager::OpenSoundClic() { playIfOn(UIclick); }

void Soundmanager::PlayOnCoin() {
  if (rr::AudioSource* s = source(coin)) s->Play();
}

void Soundmanager::PlayCoinSound() {
  if (setting() != 1) return;
  pitchsound += 0.01f;
  // The wrap comes after the step, so the value left behind stays below 1.3: 1.295 would become
  // 1.305 and drop to 0.75. A full climb takes about 55 calls.
  if (pitchsound >= 1.3f) pitchsound = 0.75f;
}

}  // namespace game
