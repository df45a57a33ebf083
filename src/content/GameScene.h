#pragma once
// The game scene (build index 1): the menu, the shops, the runs and the game-over panels all live in
// it. Each subsystem adds its own objects.
namespace content {

inline constexpr int kGameSceneIndex = 1;

void BuildGameScene();

}  // namespace content
