#pragma once
// The sound manager's children: one object per sound, each with an audio source holding its clip,
// under the names the sound manager looks up.
namespace rr {
class GameObject;
}

namespace content {

// Adds "backgroud" (the music, looped), "police", "slide", "coin", "rung", "Getitem", "Uiclick",
// "PlayAgian" and "newhighscore" under `manager`.
void AddSoundChildren(rr::GameObject& manager);

// The scene's sound manager: an object named "Soundmanager" with its children and the component;
// from then on every button's click plays its click sound.
rr::GameObject& BuildSoundManager(rr::GameObject* parent = nullptr);

}  // namespace content
