#pragma once
// The loading scene (build index 0), the first the program opens: the title, a bar and its
// percentage while the game scene gets ready, and the advert controller for the banner it shows.
namespace content {

inline constexpr int kLoadingSceneIndex = 0;

void BuildLoadingScene();

}  // namespace content
