// The loading scene the program opens first, its bar and title, the menu's play button script and
// the object kept across loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/social/FakeSocialSdk.h"
#include "platform/store/SqliteStore.h"
#include "support/EngineFixture.h"
#include "support/FixedLoadingPace.h"
#include "ui/DonDestroi.h"
#include "ui/MainMenuScript.h"

namespace game::test {
namespace {

// Every test starts with an in-memory store and a fake social SDK set as the process-wide current
// ones, then registers the game's scenes. A test loads a scene by index with Open, lets the engine
// run for frames or seconds, and reads the result from objects found by name, from the active
// scene index or from the fake's recorded events.
class LoadingScene : public rr::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    rr::Log::SetEchoToStderr(false);
    store_ = rr::SqliteStore::OpenInMemory();
    rr::KeyValueStore::SetCurrent(store_.get());
    rr::SocialSdk::SetCurrent(&social_);
    rr::Input::Reset();
    rr::Input::SetScreenSize(540, 960);
    rr::ui::UiSystem::Install(false);
    first_ = content::RegisterScenes();
  }
  void TearDown() override {
    // The base is torn down first, while the store and the social SDK are still current.
    EngineFixture::TearDown();
    rr::Log::SetEchoToStderr(true);
    rr::SocialSdk::SetCurrent(nullptr);
    // The global pointer is cleared before the reset below destroys the store, so that it never
    // points at a freed one.
    rr::KeyValueStore::SetCurrent(nullptr);
    store_.reset();
  }
  // ProcessPending carries out the requested load at once. The one frame after it lets the new
  // scene run before a test reads from it.
  void Open(int scene) {
    rr::SceneManager::LoadScene(scene);
    rr::SceneManager::ProcessPending();
    rr::Engine::RunFrames(1);
  }
  // A missing object and an object without a Text both give "(none)", so a comparison fails with a
  // readable value instead of a null dereference.
  static std::string TextOf(const std::string& name) {
    rr::GameObject* o = rr::GameObject::Find(name);
    auto* t = o ? o->GetComponent<rr::ui::Text>() : nullptr;
    return t ? t->text() : "(none)";
  }
  int Asked(const std::string& event) const {
    return static_cast<int>(std::count(social_.events.begin(), social_.events.end(), event));
  }

  std::unique_ptr<rr::SqliteStore> store_;
  rr::FakeSocialSdk social_;
  int first_ = -1;
};

TEST_F(LoadingScene, AtTheFixedPaceTheBarTakesThreeSlowStepsThenFollowsTheGameScenesLoad) {
  // With this pace in force each step of the bar takes five seconds. Without it, as in the next
  // test, the whole loading scene is over in under half a second.
  rr::test::FixedLoadingPace pace;
  ASSERT_EQ(first_, 0) << "the program opens on the loading scene";
  Open(first_);
  EXPECT_EQ(TextOf("progressText"), "0%");
  // The extra 0.05 s carries the clock just past the first step, due at 5 s.
  rr::Engine::RunSeconds(5.05);
  EXPECT_EQ(TextOf("progressText"), "17%");
  rr::Engine::RunSeconds(5);
  EXPECT_EQ(TextOf("progressText"), "34%");
  // The runs now add up to 5.05 + 5 + 4.8 = 14.85 s, just short of the third step at 15 s, so the
  // text must still read 34%. The loop below then stops on the very frame that changes it.
  rr::Engine::RunSeconds(4.8);
  EXPECT_EQ(TextOf("progressText"), "34%");
  while (TextOf("progressText") == "34%") rr::Engine::RunFrames(1);
  // The third step's 51% gives way in the same frame to the load's own half-way start.
  EXPECT_EQ(TextOf("progressText"), "50%");
  EXPECT_EQ(rr::SceneManager::activeSceneIndex(), 0);
  // The frame limit makes a load that never finishes fail the check below instead of hanging the
  // test.
  for (int frame = 0; frame < 120 && rr::SceneManager::activeSceneIndex() != 1; ++frame) rr::Engine::RunFrames(1);
  EXPECT_EQ(rr::SceneManager::activeSceneIndex(), 1) << "then the game scene";
  EXPECT_NE(rr::GameObject::Find("UImanager"), nullptr);
}

TEST_F(LoadingScene, TheBarShowsItsStepsBrieflyAndTheMenuIsUpWithinTwoSeconds) {
  Open(first_);
  std::vector<std::string> shown{TextOf("progressText")};
  double gameSceneAt = -1, menuAt = -1;
  // If the menu never comes up, the loop ends at 5 s with menuAt still -1, and the comparison with
  // gameSceneAt fails.
  while (rr::Time::time() < 5 && menuAt < 0) {
    rr::Engine::RunFrames(1);
    if (rr::SceneManager::activeSceneIndex() == 0) {
      // Only changes are recorded, so a text that stands for many frames gives one entry.
      if (TextOf("progressText") != shown.back()) shown.push_back(TextOf("progressText"));
    } else if (gameSceneAt < 0) {
      gameSceneAt = rr::Time::time();
    }
    const std::vector<std::string> panels = rr::ui::ShownPanels();
    auto up = [&](const char* p) { return std::find(panels.begin(), panels.end(), p) != panels.end(); };
    // The game scene has a loading panel of its own, so the menu counts as up only once that panel
    // is gone too.
    if (up("panelmain") && !up("paneloading")) menuAt = rr::Time::time();
  }
  // This must be fatal: with fewer than four entries, begin() + 4 below would run past the end.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
            (std::vector<std::string>{"0%", "17%", "34%", "50%"}))
      << "the steps in their order; the third's 51% gives way to the load's own start";
  EXPECT_GE(gameSceneAt, 0.25) << "each step is seen";
  EXPECT_LE(gameSceneAt, 0.45);
  EXPECT_GT(menuAt, gameSceneAt);
  EXPECT_LE(menuAt, 2.0) << "the menu is up within two seconds";
}

TEST_F(LoadingScene, TheTitlesLettersRiseHoldAndLeave) {
  // The title needs the loading scene's fixed five seconds to play out.
  rr::test::FixedLoadingPace pace;
  Open(first_);
  rr::GameObject* letters = rr::GameObject::Find("introtitle_letters");
  ASSERT_NE(letters, nullptr);
  rr::GameObject& first = letters->transform().children().front()->gameObject();
  const float startY = rr::ui::RectTransform::Of(first).anchoredPosition().y;
  rr::Engine::RunSeconds(1.5);
  // Canvas units are two pixels at 540 × 960: the letters stop at four tenths of the height.
  const rr::Vec2 risen = rr::ui::RectTransform::Of(first).anchoredPosition();
  EXPECT_GT(risen.y, startY);
  // 384 is 0.4 × 960, so the anchored y must lie from 768 up to, but not including, 798 canvas
  // units.
  EXPECT_GE(risen.y * 0.5f, 384);
  EXPECT_LT(risen.y * 0.5f, 384 + 15);
  rr::Engine::RunSeconds(2.5);
  EXPECT_LT(rr::ui::RectTransform::Of(first).anchoredPosition().x, -500) << "slid away to the left";
  // This makes 1.5 + 2.5 + 3 = 7 s in all. The title is then looked up by name, because the
  // reference to its first letter may no longer be valid.
  rr::Engine::RunSeconds(3);
  EXPECT_EQ(rr::GameObject::Find("introtitle"), nullptr) << "and the title is gone";
}

TEST_F(LoadingScene, ThePlayButtonLoadsScene2OrTheGameSceneWhenThereIsNone) {
  // The loading scene moves on to scene 1 by itself, which would hide whether the button did it,
  // so the test starts from another index.
  Open(9);
  auto& menu = rr::GameObject::Create("menu").AddComponent<MainMenuScript>();
  rr::Engine::RunFrames(1);
  menu.PlayBtn();
  EXPECT_EQ(Asked("SA On PlayBtn"), 1);
  rr::Engine::RunFrames(1);
  EXPECT_EQ(rr::SceneManager::activeSceneIndex(), 1);

  bool built = false;
  // From here on index 2 exists, so the same button must choose it over scene 1. The builder holds
  // a reference to a local variable and may run only while this test does.
  rr::SceneManager::Register(2, "play", [&built] { built = true; });
  // The first menu object went with the scene that was replaced, so the second press needs a new
  // one.
  auto& again = rr::GameObject::Create("menu2").AddComponent<MainMenuScript>();
  again.PlayBtn();
  rr::Engine::RunFrames(1);
  EXPECT_TRUE(built);
  EXPECT_EQ(rr::SceneManager::activeSceneIndex(), 2);
}

TEST_F(LoadingScene, AKeptObjectOutlivesASceneLoad) {
  Open(9);
  rr::GameObject& kept = rr::GameObject::Create("kept");
  kept.AddComponent<DonDestroi>();
  rr::GameObject& other = rr::GameObject::Create("other");
  rr::Engine::RunFrames(1);
  // The load destroys the object without DonDestroi and leaves its plain reference dangling. A Ref
  // can still be tested afterwards and turns false.
  rr::Ref<rr::GameObject> keptRef(&kept), otherRef(&other);
  Open(first_);
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(otherRef);
}

}  // namespace
}  // namespace game::test
