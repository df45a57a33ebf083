#include "content/Scenes.h"

#include "content/Playground.h"
#include "platform/engine/SceneManager.h"

namespace content {

int RegisterScenes() {
  rr::SceneManager::Register(0, "playground", BuildPlayground);
  return 0;
}

}  // namespace content
