/*
 * Builds the sound manager's object and gives it one child audio source per clip, each with its
 * own volume. The clips come from the shared set, which is synthesised on first use, so the first
 * build pays that cost. Button clicks are then routed to whichever manager is current.
 */
#include "content/sound/SoundObjects.h"

#include "audio/Soundmanager.h"
#include "content/sound/SoundClips.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"

namespace content {
namespace {

void addSound(rr::GameObject& manager, const char* name, const std::shared_ptr<const rr::AudioClip>& clip,
              float volume, bool loop = false) {
  rr::GameObject& child = rr::GameObject::Create(name, &manager);
  auto& source = child.AddComponent<rr::AudioSource>();
  source.setClip(clip);
  source.setVolume(volume);
  source.setLoop(loop);
}

}  // namespace

void AddSoundChildren(rr::GameObject& manager) {
  const SoundClips& clips = SoundClips::Get();
  // The music alone loops; the effects below take the default and play through once.
  addSound(manager, "backgroud", clips.music, 0.45f, true);
  addSound(manager, "police", clips.police, 0.55f);
  addSound(manager, "slide", clips.swipe, 0.5f);
  addSound(manager, "coin", clips.coin, SoundClips::kCoinVolume);
  addSound(manager, "rung", clips.rumble, 0.8f);
  addSound(manager, "Getitem", clips.item, 0.7f);
  addSound(manager, "Uiclick", clips.click, 0.6f);
  addSound(manager, "PlayAgian", clips.revive, 0.7f);
  addSound(manager, "newhighscore", clips.newHighScore, 0.8f);
}

rr::GameObject& BuildSoundManager(rr::GameObject* parent) {
  rr::Engine::BeginConstruction();
  rr::GameObject& manager = rr::GameObject::Create("Soundmanager", parent);
  // Children go on before the component, so they already exist whenever it first runs.
  AddSoundChildren(manager);
  manager.AddComponent<game::Soundmanager>();
  rr::Engine::EndConstruction();
  // Every button of the game clicks, under the sound setting.
  rr::ui::Button::SetClickFeedback([] {
    // Looked up at each click rather than captured, so the callback holds no reference to this
    // particular manager.
    if (game::Soundmanager* sound = game::Soundmanager::soundmanager) sound->OpenSoundClic();
  });
  return manager;
}

}  // namespace content
