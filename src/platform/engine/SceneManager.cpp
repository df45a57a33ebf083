/*
 * Holds a table of scene builders by index and at most one requested load. The two load methods
 * just record the request, the later one replacing the earlier, and ProcessPending carries it out
 * at a point the engine chooses, so calling code is not cut off from its own objects midway. An
 * asynchronous load also shares an AsyncOperation with the caller, which ProcessPending updates as
 * it waits and marks done after the build.
 */
#include "platform/engine/SceneManager.h"

#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rr {
namespace {

struct SceneEntry {
  std::string name;
  SceneManager::Builder build;
};

// Frames an asynchronous load takes before the scene is built, so that a bar can show it moving.
constexpr int kAsyncFrames = 3;

struct SceneState {
  std::map<int, SceneEntry> scenes;
  int active = -1;
  std::string activeName;
  int pending = -1;
  std::shared_ptr<AsyncOperation> pendingOp;
  uint64_t loads = 0;
};

SceneState& state() {
  static SceneState s;
  return s;
}

void build(int index) {
  SceneState& s = state();
  Engine::DestroyAllInScene(false);
  // Index and name are set before the builder runs, so code in the builder already reads the new
  // scene as the active one.
  s.active = index;
  s.activeName = s.scenes[index].name;
  Engine::BeginConstruction();
  s.scenes[index].build();
  Engine::EndConstruction();
  ++s.loads;
}

}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder build) {
  state().scenes[buildIndex] = SceneEntry{std::move(name), std::move(build)};
}

bool SceneManager::IsRegistered(int buildIndex) { return state().scenes.count(buildIndex) > 0; }
int SceneManager::sceneCount() { return static_cast<int>(state().scenes.size()); }

void SceneManager::LoadScene(int buildIndex) {
  SceneState& s = state();
  if (!IsRegistered(buildIndex)) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  s.pending = buildIndex;
  // Without an operation the load skips the waiting frames. An asynchronous load replaced here
  // stays not done.
  s.pendingOp.reset();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  SceneState& s = state();
  if (!IsRegistered(buildIndex)) {
    Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    return op;  // never completes, as a load of a missing scene never would
  }
  s.pending = buildIndex;
  s.pendingOp = op;
  return op;
}

int SceneManager::activeSceneIndex() { return state().active; }
const std::string& SceneManager::activeSceneName() { return state().activeName; }
uint64_t SceneManager::loadsDone() { return state().loads; }

void SceneManager::ProcessPending() {
  SceneState& s = state();
  if (s.pending < 0) return;
  if (auto op = s.pendingOp) {
    // With three frames, the first two calls set progress to 0.3 and 0.6 and return, and the third
    // goes on to build.
    if (++op->framesWaited_ < kAsyncFrames) {
      op->progress_ = 0.9f * static_cast<float>(op->framesWaited_) / kAsyncFrames;
      return;
    }
  }
  // The request is taken out before building, so that a load requested by the builder itself is
  // kept for the next call instead of being cleared.
  const int index = s.pending;
  auto op = std::move(s.pendingOp);
  s.pending = -1;
  build(index);
  if (op) {
    op->progress_ = 1;
    op->done_ = true;
  }
}

void SceneManager::Reset() { state() = SceneState{}; }

}  // namespace rr
