// Which character and board the runner shows, from the save: the defaults of a fresh install, a
// chosen character with its sneakers, a board name no holder has, and loading again in the menu.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/Log.h"
#include "runner/RunnerScene.h"

namespace game::test {
namespace {

// The smaller way round between two angles, in degrees.
float AngleBetween(float a, float b) {
  // For 350 and 10 the difference is 340, more than half a turn, so the result is 360 - 340 = 20.
  const float d = rr::WrapDegrees(a - b);
  return d > 180 ? 360 - d : d;
}

class Loading : public RunnerScene {
 protected:
  // `which` receives the name of the last active model found and is left untouched when there is
  // none, so it identifies the character only when the count is 1.
  int shownModels(std::string* which = nullptr) {
    int shown = 0;
    for (const auto& m : runner().Allplayer)
      if (m->activeSelf()) {
        ++shown;
        if (which) *which = m->name();
      }
    return shown;
  }
  // How many holders show each board design.
  std::map<std::string, int> boardsShown() {
    // A design that no holder shows has no entry at all, rather than a zero. Comparing the whole
    // map therefore checks two things at once: {"vanchinh", 28} means 28 holders show that board
    // and no holder shows another.
    std::map<std::string, int> shown;
    for (rr::GameObject* o : rr::GameObject::All())
      if (o->name().rfind("vantranform", 0) == 0)
        for (rr::Transform* child : o->transform().children())
          if (child->gameObject().activeSelf()) ++shown[child->gameObject().name()];
    return shown;
  }
};

TEST_F(Loading, AFreshInstallShowsPrincess2OnTheClassicBoard) {
  // Capture starts before Build because the character is loaded, and its name logged, while the
  // scene is being built.
  rr::Log::StartCapture();
  Build();
  EXPECT_TRUE(rr::Log::CapturedContains("princess2"));
  std::string which;
  EXPECT_EQ(shownModels(&which), 1);
  EXPECT_EQ(which, "princess2");
  EXPECT_EQ(runner().playermodol->name(), "princess2");
  EXPECT_EQ(runner().animationPlayer, runner().playermodol->GetComponent<rr::Animator>());
  EXPECT_EQ(boardsShown(), (std::map<std::string, int>{{"vanchinh", 28}}));
}

TEST_F(Loading, TheChosenCharacterWearsTheSneakersOnItsOwnFeet) {
  struct Case {
    const char* key;
    const char* leftAnchor;
    rr::Vec3 leftOffset;
    float leftRoll;  // degrees about the sneaker's own z
  };
  // The anchor differs for each of the three, and only "nvgau" needs a roll, so a value carried
  // over from another character would show up here.
  for (const Case c : {Case{"nvchinh", "tagettranformgiayleft", {0.2f, 0, 0}, 0},
                       Case{"nvgau", "tagettranformgiayleftgau", {0.1f, 0, 0}, 30},
                       Case{"cat", "tagettranformgiayleftgirl", {0.1f, 0, 0}, 0}}) {
    SCOPED_TRACE(c.key);
    rr::Engine::Shutdown();
    // Saved between the shutdown and Build, since building the scene is what reads the chosen
    // character.
    save().SetString("nowcharacter", c.key);
    Build();
    EXPECT_EQ(runner().playermodol->name(), c.key);
    rr::GameObject* left = runner().giayleft.get();
    ASSERT_NE(left->parent(), nullptr);
    EXPECT_EQ(left->parent()->name(), c.leftAnchor);
    const rr::Vec3 anchor = left->parent()->transform().position();
    // The offset is added along the world axes to the anchor's world position; it is not turned
    // with the foot.
    EXPECT_NEAR(glm::distance(left->transform().position(), anchor + c.leftOffset), 0, 1e-4);
    EXPECT_NEAR(AngleBetween(left->transform().eulerAngles().z, c.leftRoll), 0, 0.5f);
  }
}

TEST_F(Loading, LoadingAgainInTheMenuNeverTurnsTheSneakersFurther) {
  save().SetString("nowcharacter", "nvgau");
  Build();
  // The roll has to be set, not added. If each load turned the sneaker 30 degrees further, the
  // load in Build and these three would bring it to 120.
  for (int i = 0; i < 3; ++i) {
    Frames(10);  // the legs move the sneakers about between loads
    runner().loadinganimation();
  }
  EXPECT_NEAR(AngleBetween(runner().giayleft->transform().eulerAngles().z, 30), 0, 0.5f);
  EXPECT_EQ(shownModels(), 1);
}

TEST_F(Loading, AnUnknownCharacterHidesEveryModelAndABoardNameNoHolderHasShowsNoBoard) {
  save().SetString("selectedvan", "vanbay");
  Build();
  EXPECT_TRUE(boardsShown().empty());
  const rr::Ref<rr::GameObject> before = runner().playermodol;
  save().SetString("nowcharacter", "nobody");
  // With a name that matches no model, all of them are hidden but playermodol is not cleared, so
  // it still refers to a model that is now inactive.
  runner().setTranformitem();
  EXPECT_EQ(shownModels(), 0);
  EXPECT_TRUE(runner().playermodol == before) << "the model stays the one it was";

  save().SetString("selectedvan", "vancamap");
  runner().loaddatavan();
  EXPECT_EQ(boardsShown(), (std::map<std::string, int>{{"vancamap", 28}}));
}

TEST_F(Loading, TheMenuViewFreezesTheModelAtItsSpotAndTheReloadWakesIt) {
  Build();
  // Moved well away first, so that finding it at the menu spot proves OpenMenu3D put it there.
  runner().playermodol->transform().setPosition({4, 0, 4});
  runner().OpenMenu3D();
  EXPECT_FALSE(runner().animationPlayer->enabled());
  EXPECT_NEAR(glm::distance(runner().playermodol->transform().position(), content::kMenuModelSpot), 0, 1e-4);
  save().SetString("nowcharacter", "owl");
  runner().loadinganimation();
  EXPECT_EQ(runner().playermodol->name(), "owl");
  EXPECT_TRUE(runner().animationPlayer->enabled());
  // Lets the per-frame updates run on the woken model, which must not carry it off the menu spot.
  Seconds(0.2);
  EXPECT_NEAR(glm::distance(runner().playermodol->transform().position(), content::kMenuModelSpot), 0, 1e-3);
}

}  // namespace
}  // namespace game::test
