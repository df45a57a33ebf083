// Scenes by build index: a reload rebuilds every object and component and leaves statics alone.
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "support/EngineFixture.h"

namespace rr::test {
namespace {

class Counter : public Component {
 public:
  static inline int built = 0;       // a static survives reloads
  // The component that woke last. After a reload it is good to read only once the new scene's
  // component has woken and replaced it.
  static inline Counter* instance = nullptr;
  // A rebuilt component starts from this initial value, which is how the reload test tells a new
  // instance from the old one.
  int perInstance = 0;
  void Awake() override {
    ++built;
    instance = this;
  }
};

class Scenes : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Statics also last from one test to the next in the same process, so the count is set back
    // before each.
    Counter::built = 0;
    // The builder runs again on each load of index 1 and makes two objects, the root and its
    // child.
    SceneManager::Register(1, "game", [] {
      GameObject& root = GameObject::Create("game-root");
      root.AddComponent<Counter>();
      GameObject::Create("piece", &root);
    });
    SceneManager::Register(0, "loading", [] { GameObject::Create("loading-root"); });
  }
};

TEST_F(Scenes, AReloadRebuildsObjectsAndComponentsAndKeepsStaticsAndKeptObjects) {
  SceneManager::LoadScene(1);
  Engine::RunFrames(1);
  ASSERT_EQ(SceneManager::activeSceneIndex(), 1);
  // Turns false once its object is destroyed, so it can be tested after the reload, where a plain
  // pointer would dangle.
  Ref<GameObject> firstRoot(GameObject::Find("game-root"));
  ASSERT_TRUE(firstRoot);
  Counter::instance->perInstance = 42;
  GameObject& keeper = GameObject::Create("keeper");
  keeper.DontDestroyOnLoad();

  // Loading the index that is already active rebuilds the scene instead of being skipped.
  SceneManager::LoadScene(1);
  EXPECT_TRUE(firstRoot) << "a load happens at the end of the frame";
  Engine::RunFrames(1);
  EXPECT_FALSE(firstRoot);
  ASSERT_NE(GameObject::Find("game-root"), nullptr);
  // One Awake from the first load and one from the reload.
  EXPECT_EQ(Counter::built, 2);
  EXPECT_EQ(Counter::instance->perInstance, 0) << "instance fields start afresh";
  // The same address shows that the object itself was kept, not made again under its name.
  EXPECT_EQ(GameObject::Find("keeper"), &keeper);
  // The new root, its piece and the keeper; anything left over from the old scene would raise the
  // count.
  EXPECT_EQ(Engine::liveObjects(), 3u);
}

TEST_F(Scenes, AnAsynchronousLoadReportsRisingProgressThenDone) {
  SceneManager::LoadScene(0);
  Engine::RunFrames(1);
  auto op = SceneManager::LoadSceneAsync(1);
  // Below the lowest progress, so a first report of 0 passes.
  float last = -1;
  int frames = 0;
  // The limit of 100 frames makes a load that never finishes fail the check after the loop rather
  // than hang the test.
  while (!op->isDone() && frames < 100) {
    EXPECT_GE(op->progress(), last);
    last = op->progress();
    EXPECT_NE(GameObject::Find("loading-root"), nullptr) << "the old scene stays until the new one is built";
    Engine::RunFrames(1);
    ++frames;
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // The load must spread over several frames, or the checks inside the loop would hardly be
  // exercised.
  EXPECT_GT(frames, 1);
  EXPECT_EQ(GameObject::Find("loading-root"), nullptr);
  EXPECT_NE(GameObject::Find("game-root"), nullptr);
}

TEST_F(Scenes, LoadingAnUnknownIndexIsLoggedAndChangesNothing) {
  SceneManager::LoadScene(1);
  Engine::RunFrames(1);
  // The error is expected here, so it is captured for the check and kept off the console.
  Log::SetEchoToStderr(false);
  Log::StartCapture();
  SceneManager::LoadScene(7);
  Engine::RunFrames(1);
  Log::SetEchoToStderr(true);
  EXPECT_TRUE(Log::CapturedContains("build index 7"));
  EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
  EXPECT_NE(GameObject::Find("game-root"), nullptr);
}

}  // namespace
}  // namespace rr::test
