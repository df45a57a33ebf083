#pragma once
// Scenes by build index. A scene is built by code in content/; loading one destroys every object
// that is not kept across loads and builds the new scene. Loads happen at the end of the frame.
#include <functional>
#include <memory>
#include <string>

namespace rr {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  int framesWaited_ = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void Register(int buildIndex, std::string name, Builder build);
  static bool IsRegistered(int buildIndex);
  static int sceneCount();

  // Loads at the end of this frame.
  static void LoadScene(int buildIndex);
  // Loads over the next frames; progress rises to 0.9 while waiting, then the scene is built at the
  // end of a frame and the operation reports done (progress 1).
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  static int activeSceneIndex();
  static const std::string& activeSceneName();
  static uint64_t loadsDone();

  // The engine's side: run a requested load at the end of a frame.
  static void ProcessPending();
  static void Reset();
};

}  // namespace rr
