#include "content/Scenes.h"

#include "content/GameScene.h"
#include "content/LoadingScene.h"
#include "content/Playground.h"
#include "platform/engine/SceneManager.h"

namespace content {

namespace {
// A small scene of hopping markers that the engine's tests drive.
constexpr int kPlaygroundIndex = 9;
}  // namespace

int RegisterScenes() {
  rr::SceneManager::Register(kLoadingSceneIndex, "loading", BuildLoadingScene);
  rr::SceneManager::Register(kGameSceneIndex, "game", BuildGameScene);
  rr::SceneManager::Register(kPlaygroundIndex, "playground", BuildPlayground);
  return kLoadingSceneIndex;
}

}  // namespace content
