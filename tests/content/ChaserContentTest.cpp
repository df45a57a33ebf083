// The guard, his dog and the runner's hands as the scene builds them: the hands reach where the
// reach components say, the grab point follows the selected character, the figures move as they
// should, and the chase shows in the state dump.
#include <gtest/gtest.h>

#include "chaser/ChaserScene.h"
#include "content/DogRig.h"
#include "platform/engine/StateDump.h"

namespace game::test {
namespace {

class ChaserContent : public ChaserScene {
 protected:
  // How well an arm points at a goal: 1 when the hand lies on the line from the shoulder to it.
  static float Aim(rr::GameObject& model, const char* arm, const char* hand, const rr::Vec3& goal) {
    rr::Transform* a = model.transform().FindDeep(arm);
    rr::Transform* h = model.transform().FindDeep(hand);
    if (!a || !h) return -2;
    const rr::Vec3 shoulder = a->position();
    return glm::dot(glm::normalize(h->position() - shoulder), glm::normalize(goal - shoulder));
  }
  rr::GameObject& shownModel() { return *runner().playermodol.get(); }
  rr::GameObject& guardModel() { return guardAnimator().gameObject(); }
};

TEST_F(ChaserContent, TheRunnersRightHandHoldsTheMagnetUpAndBothHoldTheStrapsInFlight) {
  BuildWithChaser();
  GoLive(20);
  IKanimation& ik = *IKanimation::IKMAGNET;
  const rr::Vec3 magnet = ik.positionmangnetl->transform().position();
  EXPECT_LT(Aim(shownModel(), "armRight", "handRight", magnet), 0.9f) << "the run's arm swing alone";

  IKanimation::iklegth = 1;  // as the magnet pickup does
  ik.SetIKnamCham();
  EXPECT_EQ(ik.positionRighHand.get(), ik.positionmangnetl.get());
  Frames(1);
  EXPECT_GT(Aim(shownModel(), "armRight", "handRight", ik.positionmangnetl->transform().position()), 0.999f);
  EXPECT_FLOAT_EQ(ik.animationPlayer->GetIKPositionWeight(rr::IkGoal::RightHand), 1);

  IKanimation::iklegth1 = 1;  // a jetpack: the left hand takes its strap
  Frames(1);
  EXPECT_GT(Aim(shownModel(), "armLeft", "handLeft", ik.positionLeftHand->transform().position()), 0.999f);

  // The flight ends while the magnet is still on: the right hand keeps it.
  Manageritem::hutcoin = true;
  ik.Deleteikbay();
  EXPECT_FLOAT_EQ(IKanimation::iklegth, 1);
  EXPECT_FLOAT_EQ(IKanimation::iklegth1, 0);
  Manageritem::hutcoin = false;
  ik.Deleteikbay();
  EXPECT_FLOAT_EQ(IKanimation::iklegth, 0);
}

TEST_F(ChaserContent, TheGuardsHandGoesForTheCollarOfTheCaughtRunner) {
  save().SetString("nowcharacter", "nvchinh");
  BuildWithChaser();
  IkEmty& ik = *IkEmty::IKMAGNET;
  ASSERT_EQ(ik.maintaget.get(), ik.positionmangnetl.get());
  ASSERT_NE(ik.maintaget.get(), nullptr);
  GoLive(20);
  emty::die = 1;
  guard().startatact();  // the catch, in the middle lane: his left hand
  Frames(60);
  EXPECT_GT(Aim(guardModel(), "armLeft", "handLeft", ik.maintaget->transform().position()), 0.999f);
  EXPECT_FLOAT_EQ(guardAnimator().GetIKPositionWeight(rr::IkGoal::LeftHand), 1);
  EXPECT_FLOAT_EQ(guardAnimator().GetIKPositionWeight(rr::IkGoal::RightHand), 0);
}

TEST_F(ChaserContent, TheGrabPointFollowsTheCharacterAndAnUnknownOneKeepsIt) {
  save().SetString("nowcharacter", "nvgirl");
  BuildWithChaser();
  IkEmty& ik = *IkEmty::IKMAGNET;
  EXPECT_EQ(ik.maintaget.get(), ik.positionmangnetlgirl.get());
  for (const char* other : {"santa", "nobody", ""}) {
    save().SetString("nowcharacter", other);
    ik.sEttaget();
    EXPECT_EQ(ik.maintaget.get(), ik.positionmangnetlgirl.get()) << other;
  }
  save().SetString("nowcharacter", "nvgau");
  ik.sEttaget();
  EXPECT_EQ(ik.maintaget.get(), ik.positionmangnetlgau.get());
  save().SetString("nowcharacter", "nvchinh");
  ik.sEttaget();
  EXPECT_EQ(ik.maintaget.get(), ik.positionmangnetl.get());
}

TEST_F(ChaserContent, TheDogGallopsAlongAndTheGuardRunsWhileCarried) {
  BuildWithChaser();
  auto* dogRig = dog()->GetComponent<content::DogRig>();
  ASSERT_NE(dogRig, nullptr);
  dog()->SetActive(true);
  Frames(10);
  const float still = dogRig->phase();
  Frames(10);
  EXPECT_FLOAT_EQ(dogRig->phase(), still) << "standing: no gallop";
  rr::Transform* leg = guardModel().transform().FindDeep("legLeft");
  ASSERT_NE(leg, nullptr);
  const rr::Quat standing = leg->localRotation();
  GoLive(20);
  Frames(10);
  EXPECT_NE(dogRig->phase(), still);
  EXPECT_GT(glm::angle(leg->localRotation() * glm::inverse(standing)), glm::radians(10.0f));
}

TEST_F(ChaserContent, TheChaseIsInTheStateDump) {
  BuildWithChaser();
  emty::die = 0;
  const nlohmann::json state = rr::StateDump::Build();
  ASSERT_TRUE(state.contains("chaser"));
  EXPECT_EQ(state["chaser"]["die"], 0);
  EXPECT_EQ(state["chaser"]["dog"], false);
  EXPECT_FLOAT_EQ(state["chaser"]["distance"].get<float>(), 20);
  EXPECT_TRUE(state["chaser"]["position"].is_array());
}

}  // namespace
}  // namespace game::test
